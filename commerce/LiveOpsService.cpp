/*
 * Keeps the list of live events and an estimate of the server's clock. Both change only in
 * _apply_manifest, which is fed from the cache file at construction, from a server answer in
 * refresh, or from the built-in table when neither gives a manifest. A server answer is applied
 * first and then written to the cache for the next start. Claims pass straight to the client and
 * leave the list as it is.
 */
#include "commerce/LiveOpsService.h"

#include "commerce/LiveOpsText.h"
#include "online/JsonTransport.h"
#include "online/OnlineClient.h"
#include "state/core/SmallFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(liveops_cache_log, "kohandezh.online")

// The cache holds one server answer, so it may be as large as one.
SmallFile::ReadResult read_cache(const QString &path) {
    return SmallFile::read(path, SmallFile::ReadOptions{.max_bytes = DEFAULT_ANSWER_SIZE_LIMIT});
}

void log_refused(const QString &path, const QString &reason) {
    qCWarning(liveops_cache_log).noquote()
        << QStringLiteral(
               "The live-events cache %1 is %2: the built-in events, and the file is left as it is.")
               .arg(path, reason);
}

// Wraps the built-in table as a manifest so that it takes the same path as a server answer. It
// carries no server time, which _apply_manifest treats as a case of its own.
LiveOpsManifest built_in_manifest() {
    LiveOpsService::Json events = LiveOpsService::Json::array();
    for (const LiveOpsEvent &event : LiveOpsService::DEFAULT_EVENTS)
        events.push_back(event.json());
    return LiveOpsManifest(LiveOpsService::Json{{"events", std::move(events)}});
}

} // namespace

// The order matters: _load_cache needs the cache path, and applying a manifest reads the clock
// through m_unix_msec, so both are set before it runs.
LiveOpsService::LiveOpsService(const GameEnvironment &environment, QRandomGenerator random, QObject *parent)
    : QObject(parent), m_unix_msec(environment.unix_msec), m_random(random) {
    setObjectName(QStringLiteral("LiveOpsService"));
    const QString folder = QFileInfo(environment.preferences_file_path).absolutePath();
    m_cache_path = QDir(folder).filePath(QString::fromLatin1(CACHE_FILE_NAME));
    _load_cache();
}

// An environment without a clock function falls back to the system's. Milliseconds become seconds
// with a fraction: 1500 gives 1.5.
double LiveOpsService::system_unix() const {
    const qint64 msec = m_unix_msec ? m_unix_msec() : QDateTime::currentMSecsSinceEpoch();
    return static_cast<double>(msec) / 1000.0;
}

// Looked up anew at each call, so no pointer to the client is kept between calls. Callers must
// handle null.
OnlineClient *LiveOpsService::_online_client() const {
    QObject *root = parent();
    return root ? root->findChild<OnlineClient *>(QStringLiteral("OnlineClient"), Qt::FindDirectChildrenOnly)
                : nullptr;
}

bool LiveOpsService::_is_supported(const LiveOpsEvent &event) {
    if (event.schema_version() > SUPPORTED_SCHEMA)
        return false;
    const QString template_name = event.template_name();
    for (const char *supported : SUPPORTED_TEMPLATES) {
        if (template_name == QLatin1StringView(supported))
            return true;
    }
    return false;
}

void LiveOpsService::_apply_manifest(const LiveOpsManifest &manifest, ManifestSource source) {
    m_server_time_utc = manifest.server_time_utc();
    m_server_time_received_at_unix = system_unix();
    // A base of 0 makes get_current_server_unix return the plain system clock; that is the result
    // for a cached manifest and for a time text that cannot be parsed. With no time text, the base
    // equals the moment of receipt, so the estimate again follows the system clock.
    if (source == ManifestSource::cache)
        m_server_time_base_unix = 0.0;
    else if (m_server_time_utc.isEmpty())
        m_server_time_base_unix = m_server_time_received_at_unix;
    else
        m_server_time_base_unix = LiveOpsText::parse_iso_to_unix(m_server_time_utc);

    LiveOpsEventList &events = *m_active_events;
    events.clear();
    for (const LiveOpsEvent &event : manifest.events()) {
        if (_is_supported(event))
            events.push_back(event);
    }
    // Runs after the filter above, so an event dropped as unsupported does not count as present
    // and the built-in one with its id takes its place. The built-in events are added without the
    // support test.
    for (const LiveOpsEvent &built_in : DEFAULT_EVENTS) {
        const QString id = built_in.event_id();
        const bool present = std::any_of(events.begin(), events.end(),
                                         [&id](const LiveOpsEvent &e) { return e.event_id() == id; });
        if (!present)
            events.push_back(built_in);
    }
}

// Leaves a filled list and its clock values untouched, so a failed fetch does not discard what an
// earlier manifest brought.
void LiveOpsService::apply_built_in_if_empty() {
    if (m_active_events->empty())
        _apply_manifest(built_in_manifest(), ManifestSource::built_in);
}

void LiveOpsService::_load_cache() {
    const SmallFile::ReadResult cache = read_cache(m_cache_path);
    if (cache.status == SmallFile::Status::Refused)
        log_refused(m_cache_path, cache.reason);
    const bool read = cache.status == SmallFile::Status::Read;
    const QByteArray &text = cache.bytes;
    // Read as an answer is: too deep, too long a list or not JSON at all
    // is no manifest.
    if (read && !answer_shape_exceeds_limits(text)) {
        // The shape limits are checked on the raw bytes before this, so oversized nesting never
        // reaches the parser.
        Json manifest = parse_answer_body(text);
        if (manifest.is_object()) {
            _apply_manifest(LiveOpsManifest(std::move(manifest)), ManifestSource::cache);
            return;
        }
    }
    // Every failure ends here: no file, a refused one, text over the limits, or JSON that is not
    // an object.
    _apply_manifest(built_in_manifest(), ManifestSource::built_in);
}

void LiveOpsService::_save_cache(const Json &manifest) {
    // Compact output with non-ASCII letters kept. The replace handler puts a substitute character
    // for invalid UTF-8, where the default handler would throw.
    const std::string text = manifest.dump(-1, ' ', false, Json::error_handler_t::replace);
    const SmallFile::WriteResult written =
        SmallFile::replace(m_cache_path, QByteArray(text.data(), static_cast<qsizetype>(text.size())),
                           SmallFile::WriteOptions{});
    if (written.refused)
        log_refused(m_cache_path, written.reason);
}

QCoro::Task<> LiveOpsService::refresh() {
    QPointer<OnlineClient> client = _online_client();
    if (!client || !client->is_authenticated()) {
        apply_built_in_if_empty();
        co_return;
    }
    // Either object may be destroyed while the request is pending. After the wait, self is tested
    // before any member is touched, and client is tested again before it is used.
    QPointer<LiveOpsService> self(this);
    const ApiResult result = co_await client->fetch_liveops_events();
    if (!self)
        co_return;
    // An answer of a session that has since ended is no manifest of this
    // one, and an answer that is no record (a page of text, a list) is no
    // manifest at all: both count as a failed fetch.
    const bool manifest_came = result.ok && (!result.has_data() || result.data->is_object());
    // The session test comes last because it needs a live client.
    if (!manifest_came || !client || !client->is_current_session(result)) {
        apply_built_in_if_empty();
        co_return;
    }
    const Json &manifest = result.data_object();
    _apply_manifest(LiveOpsManifest(manifest));
    _save_cache(manifest);
}

// The client is used at once, with no suspension between the lookup and the call, so a plain
// pointer is enough here.
QCoro::Task<ApiResult> LiveOpsService::claim_all_rewards(QString event_id,
                                                         std::optional<qint64> expected_progress_version) {
    OnlineClient *client = _online_client();
    if (!client) {
        ApiResult refused;
        refused.error = QStringLiteral("CLIENT_NOT_AVAILABLE");
        co_return refused;
    }
    // A new key for every press: a second press is a second claim.
    const QString key = QString::number(system_unix(), 'f', 3) + u'-' + QString::number(m_random.generate());
    co_return co_await client->claim_all_liveops_rewards(event_id, key, expected_progress_version);
}

// Adds the time passed since the manifest was applied to its server time. With a base of 1000,
// receipt at 900 and a clock now at 960, the result is 1060. Moving the system clock in between
// shifts the estimate by the same amount.
double LiveOpsService::get_current_server_unix() const {
    const double now = system_unix();
    if (m_server_time_base_unix > 0.0)
        return m_server_time_base_unix + (now - m_server_time_received_at_unix);
    return now;
}
