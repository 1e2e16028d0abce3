/*
 * Keeps decoded pictures by asset path and lets worker threads decode some ahead of need. A
 * prefetch files a future under the path; load() answers from the kept pictures first, then from
 * such a future, and otherwise decodes on the spot. Workers produce images only, and load() turns
 * them into pixmaps on the calling thread. No lock guards the tables, so all calls belong on one
 * thread, the GUI thread. Without an application object there is no cache: load() still reads the
 * picture but keeps nothing, and the prefetches do nothing.
 */
#include "kit/PictureCache.h"

#include <QCoreApplication>
#include <QHash>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr int MAX_WORKERS = 3;

struct Decoded {
    QHash<QString, QPixmap> pictures;
    // Decoding on a worker thread; an image, not a pixmap, off the GUI thread.
    std::unordered_map<QString, std::future<QImage>> pending;
    // The threads of the lists; waited for before the cache (and the packed
    // resources after it) go.
    std::vector<std::future<void>> workers;
    // Counts load() calls the kept pictures could not answer, failed reads included; a prefetched
    // picture counts once load() collects it.
    int decodes = 0;
};

// In the pixmap's own layout already, so taking it on the GUI thread copies
// nothing.
QImage decode(const QString &resource) {
    QImage image(resource);
    if (image.isNull())
        return image;
    return image.hasAlphaChannel() ? std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   : std::move(image).convertToFormat(QImage::Format_RGB32);
}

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
            // Blocks until the worker is done. A future gives its result only once, so the entry
            // is erased right after; a failed decode arrives as a null image and is not kept,
            // which lets a later load() read the resource again.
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
                           std::async(std::launch::async, [resource] { return decode(resource); }));
}

void PictureCache::prefetch(const QStringList &asset_paths) {
    Decoded *cache = decoded();
    if (!cache)
        return;
    auto queue = std::make_shared<std::vector<std::pair<QString, std::promise<QImage>>>>();
    for (const QString &asset_path : asset_paths) {
        if (asset_path.isEmpty() || cache->pictures.contains(asset_path) || cache->pending.count(asset_path))
            continue;
        std::promise<QImage> promise;
        // Filed before any worker starts, so load() can already wait on it, and a path listed
        // twice is skipped the second time.
        cache->pending.emplace(asset_path, promise.get_future());
        queue->emplace_back(QStringLiteral(":/") + asset_path, std::move(promise));
    }
    if (queue->empty())
        return;
    // The next index to decode, shared by the workers. Each increment hands out a different index,
    // so no two workers touch the same entry; with five pictures, three workers begin on 0, 1 and
    // 2, and whoever finishes first takes 3. The queue itself no longer changes once they run, and
    // the shared pointers keep both alive after this function returns.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    const int workers = std::min<int>(MAX_WORKERS, int(queue->size()));
    for (int worker = 0; worker < workers; ++worker)
        cache->workers.push_back(std::async(std::launch::async, [queue, next] {
            for (std::size_t at = (*next)++; at < queue->size(); at = (*next)++)
                (*queue)[at].second.set_value(decode((*queue)[at].first));
        }));
}

int PictureCache::decoded_count() {
    const Decoded *cache = decoded();
    return cache ? cache->decodes : 0;
}
