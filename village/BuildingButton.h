#pragma once

#include "kit/PictureButton.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

class BuildingButton;
class QPainter;

// The picture child "BuiltBuildingVisual" of a building button: the
// building's picture fitted into its box, multiplied by its own tint, its
// button's tint and the village view's tint. It lets every press through to
// the button.
//
// On a village view the content draws every building's picture before any
// button draws its labels, so no neighbour's picture ever hides a label;
// there the picture child draws nothing itself.
class BuildingVisual : public QWidget {
    Q_OBJECT
  public:
    explicit BuildingVisual(QWidget *parent = nullptr);

    void set_picture(const QPixmap &picture);
    const QPixmap &picture() const { return m_picture; }
    void set_tint(const QColor &tint);
    QColor tint() const { return m_tint; }

    // Draws the picture with its tints and press look at the painter's
    // origin, the picture child's top-left corner.
    void draw_picture(QPainter &painter);
    // Asks for the picture to be drawn again, wherever it is drawn.
    void repaint_picture();

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    QPixmap m_picture;
    QColor m_tint = Qt::white;
    // The picture as last drawn: fitted, tinted and given the press look.
    QImage m_drawn;
    QString m_drawn_key;
};

// A building's button on a village view: a city plot, the town hall, the
// village centre or a resource field. Its named children are found by name
// ("BuiltBuildingVisual", "LevelLabel", "TimeLabel" and, while a
// construction runs, "BuildCountdownLabel" and "BuildProgress"). A city plot
// or the town hall carries the building standing on it as the dynamic
// property "building_id".
//
// Two tints: `tint` multiplies the button's picture and its picture child,
// `own_tint` only the button's own picture. Both start white.
class BuildingButton : public PictureButton {
    Q_OBJECT
  public:
    static constexpr const char *BUILDING_ID_MARK = "building_id";
    static constexpr const char *VISUAL_NODE = "BuiltBuildingVisual";
    static constexpr const char *LEVEL_LABEL_NODE = "LevelLabel";
    static constexpr const char *TIME_LABEL_NODE = "TimeLabel";
    static constexpr const char *COUNTDOWN_NODE = "BuildCountdownLabel";
    static constexpr const char *PROGRESS_NODE = "BuildProgress";
    // A new building whose picture is missing shows its plot in this tint.
    static QColor missing_picture_tint() { return QColor::fromRgbF(0.0f, 0.6f, 0.6f); }
    // The picture of a building being upgraded.
    static QColor upgrading_tint() { return QColor::fromRgbF(0.55f, 0.55f, 0.55f); }

    explicit BuildingButton(QWidget *parent = nullptr);

    void set_tint(const QColor &tint);
    QColor tint() const { return m_tint; }
    void set_own_tint(const QColor &tint);
    QColor own_tint() const { return m_own_tint; }

    // The press looks of the town hall's effect, and its scale about the
    // button's centre; both are painted, never a change of geometry.
    struct EffectLook {
        bool hover = false;
        bool pressed = false;
        bool disabled = false;
        friend bool operator==(const EffectLook &, const EffectLook &) = default;
    };
    void set_effect_look(const EffectLook &look);
    EffectLook effect_look() const { return m_look; }
    void set_display_scale(double scale);
    double display_scale() const { return m_display_scale; }

    // The picture child, if it has been made.
    BuildingVisual *visual() const;

    // The mark of the building standing on a button (empty: none).
    static QString building_id_of(const QObject *node);
    static void set_building_id(QObject *node, const QString &building_id);

    // Resets both tints of a button and the tint of its picture child to
    // white; any widget is taken, only building buttons carry tints.
    static void reset_tints(QWidget *button);

    // Draws the button's own picture and its picture child at the painter's
    // origin, the button's top-left corner; its labels are not drawn.
    void draw_pictures(QPainter &painter);
    // Whether the button shows anything at `point` (its own pixels): a label
    // or an opaque pixel of its picture.
    bool shows_at(QPoint point) const;

  protected:
    void paintEvent(QPaintEvent *event) override;
    // A press lands on what is drawn under it: a press on a clear pixel of
    // this button goes on to the building drawn behind it, which then gets
    // the rest of the press too; over bare ground it goes to the parent.
    // Once pressed, the release counts anywhere in the button's box, as a
    // plain button's does.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void draw_own_picture(QPainter &painter) const;
    void forward(QMouseEvent *event, BuildingButton *target);
    void repaint_pictures();

    // The building behind that takes the running press, if any.
    QPointer<BuildingButton> m_press_target;
    QColor m_tint = Qt::white;
    QColor m_own_tint = Qt::white;
    EffectLook m_look;
    double m_display_scale = 1.0;
};

namespace building_picture {
// The asset path of a building's picture ("Assets/Images/Buildings/<id>.png").
QString path_of(const QString &building_id);
// The packed picture at an asset path ("Assets/..."), decoded once.
QPixmap load(const QString &asset_path);
// Where `picture` stands in a box of `size` at `scale`: fitted keeping its
// proportions, centred.
QRectF fitted_rect(const QPixmap &picture, QSizeF size, double scale);
// `picture` fitted into `size` keeping its proportions and centred, then
// multiplied by `tint`, with the press look drawn over it.
QImage render(const QPixmap &picture, QSize size, const QColor &tint, const BuildingButton::EffectLook &look,
              double scale);
// The colour a picture on `widget` is multiplied by: the widget's own
// `tint`, then every building button and village content above it.
QColor effective_tint(const QWidget *widget, const QColor &own);
} // namespace building_picture
