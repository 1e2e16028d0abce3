#pragma once

#include <QImage>
#include <QString>
#include <QVector3D>
#include <QVector4D>

#include <map>
#include <variant>

// A value handed to a custom shader: a number, a colour or vector, or a
// picture bound as a texture.
using ShaderParameter = std::variant<float, QVector4D, QImage>;

// How a surface is drawn. The defaults are a plain white, fully rough,
// opaque, lit, one-sided surface. Textures are pictures in memory; the
// renderer uploads each picture once (by its cache key).
struct Material {
    QString name;

    QVector4D albedo{1.0f, 1.0f, 1.0f, 1.0f};
    QImage albedo_texture;
    float roughness = 1.0f;
    // Multiplies the roughness by the texture's green channel.
    QImage roughness_texture;
    float metallic = 0.0f;
    float specular = 0.5f;
    bool normal_enabled = false;
    QImage normal_texture;

    QVector3D emission;
    float emission_energy = 1.0f;

    bool unshaded = false;
    bool alpha_blend = false;
    bool two_sided = false;

    // A shader of the packaged assets by name (say "FlatTerrain3D") with
    // its parameters; empty for the standard surface.
    QString shader;
    std::map<QString, ShaderParameter> shader_parameters;

    bool emissive() const { return emission_energy > 0.0f && !emission.isNull(); }
};
