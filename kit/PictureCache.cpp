#include "kit/PictureCache.h"

#include <QCoreApplication>
#include <QHash>

namespace {

struct Decoded {
    QHash<QString, QPixmap> pictures;
    int decodes = 0;
};

// Pixmaps must go before the application does.
Decoded *decoded() {
    static Decoded *cache = nullptr;
    if (!cache && QCoreApplication::instance()) {
        cache = new Decoded;
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] {
            delete cache;
            cache = nullptr;
        });
    }
    return cache;
}

} // namespace

QPixmap PictureCache::load(const QString &asset_path) {
    if (asset_path.isEmpty())
        return {};
    Decoded *cache = decoded();
    if (cache) {
        const auto found = cache->pictures.constFind(asset_path);
        if (found != cache->pictures.constEnd())
            return *found;
    }
    QPixmap picture;
    const bool ok = picture.load(QStringLiteral(":/") + asset_path);
    if (cache) {
        ++cache->decodes;
        if (ok)
            cache->pictures.insert(asset_path, picture);
    }
    return picture;
}

int PictureCache::decoded_count() {
    const Decoded *cache = decoded();
    return cache ? cache->decodes : 0;
}
