#include "kit/PictureCache.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>

#include <future>
#include <optional>
#include <unordered_map>

namespace {

struct Decoded {
    QHash<QString, QPixmap> pictures;
    // Decoding on a worker thread; an image, not a pixmap, off the GUI thread.
    std::unordered_map<QString, std::future<QImage>> pending;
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
    std::optional<QImage> prefetched;
    if (cache) {
        if (const auto it = cache->pending.find(asset_path); it != cache->pending.end()) {
            prefetched = it->second.get();
            cache->pending.erase(it);
        }
    }
    QPixmap picture;
    bool ok = false;
    if (prefetched) {
        picture = QPixmap::fromImage(std::move(*prefetched));
        ok = !picture.isNull();
    } else {
        ok = picture.load(QStringLiteral(":/") + asset_path);
    }
    if (cache) {
        ++cache->decodes;
        if (ok)
            cache->pictures.insert(asset_path, picture);
    }
    return picture;
}

void PictureCache::prefetch(const QString &asset_path) {
    Decoded *cache = decoded();
    if (!cache || asset_path.isEmpty() || cache->pictures.contains(asset_path) ||
        cache->pending.count(asset_path))
        return;
    const QString resource = QStringLiteral(":/") + asset_path;
    cache->pending.emplace(asset_path,
                           std::async(std::launch::async, [resource] { return QImage(resource); }));
}

int PictureCache::decoded_count() {
    const Decoded *cache = decoded();
    return cache ? cache->decodes : 0;
}
