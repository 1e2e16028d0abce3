#include "online/JsonTransport.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

constexpr char TIMED_OUT_PROPERTY[] = "kohandezh_timed_out";
constexpr char TOO_LARGE_PROPERTY[] = "kohandezh_too_large";

// Ends a reply whose answer will not fit, before any more of it is read.
void cut_off(QNetworkReply *reply) {
    reply->setProperty(TOO_LARGE_PROPERTY, true);
    reply->abort();
}

// A header name is an HTTP token; a value may hold no line break or NUL, so
// no text from anywhere (a token the server handed us, say) can add lines.
bool is_header_name(const QByteArray &name) {
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool token_char = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!token_char)
            return false;
    }
    return true;
}

bool is_header_value(const QByteArray &value) {
    return !value.contains('\r') && !value.contains('\n') && !value.contains('\0');
}

TransportOutcome not_started(const char *reason) {
    TransportOutcome outcome;
    outcome.kind = TransportOutcome::Kind::NotStarted;
    outcome.not_started_reason = QString::fromLatin1(reason);
    return outcome;
}

} // namespace

JsonTransport::JsonTransport(std::chrono::milliseconds time_limit, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_time_limit(time_limit) {
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

JsonTransport::~JsonTransport() {
    shut_down();
}

void JsonTransport::shut_down() {
    m_shut_down = true;
    // Aborting finishes the call at once, which takes it out of the set.
    const QSet<QNetworkReply *> replies = m_in_flight;
    for (QNetworkReply *reply : replies) {
        if (m_in_flight.contains(reply))
            reply->abort();
    }
}

QCoro::Task<TransportOutcome> JsonTransport::send(TransportRequest request) {
    if (m_shut_down)
        co_return not_started("client closed");

    const QUrl url(request.url, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        co_return not_started("invalid address");
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        co_return not_started("unsupported scheme");

    QNetworkRequest network_request(url);
    network_request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : request.headers) {
        if (!is_header_name(name) || !is_header_value(value))
            co_return not_started("invalid header");
        network_request.setRawHeader(name, value);
    }

    QNetworkReply *reply = nullptr;
    if (request.method == u"GET")
        reply = m_network->get(network_request);
    else if (request.method == u"POST")
        reply = m_network->post(network_request, request.body);
    else if (request.method == u"PUT")
        reply = m_network->put(network_request, request.body);
    else if (request.method == u"PATCH")
        reply = m_network->sendCustomRequest(network_request, QByteArrayLiteral("PATCH"), request.body);
    if (!reply)
        co_return not_started("unsupported method");

    m_in_flight.insert(reply);
    // The limit covers the whole call; a transfer time-out would only count silence.
    // A coarse timer may fire 5 % early: a 15 s limit would end calls at 14.3 s.
    auto *timer = new QTimer(reply);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] {
        reply->setProperty(TIMED_OUT_PROPERTY, true);
        reply->abort();
    });
    timer->start(m_time_limit);

    // The headers come first: a declared length above the limit ends the call
    // before a byte of the body is kept. Without one (or with one that lies,
    // or a compressed body), the bytes held so far count; they are never
    // read out before the end, so what is available is the whole body yet.
    const qint64 size_limit = m_answer_size_limit;
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, size_limit] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > size_limit)
            cut_off(reply);
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, size_limit] {
        if (reply->bytesAvailable() > size_limit)
            cut_off(reply);
    });

    QPointer<JsonTransport> self(this);
    QPointer<QNetworkReply> guard(reply);
    co_await reply;

    TransportOutcome outcome;
    outcome.kind = TransportOutcome::Kind::Failed;
    outcome.network_error = QNetworkReply::OperationCanceledError;
    if (self)
        self->m_in_flight.remove(reply);
    if (!guard)
        co_return outcome;
    timer->stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    outcome.status = status.isValid() ? status.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    const bool timed_out = reply->property(TIMED_OUT_PROPERTY).toBool();
    if (reply->property(TOO_LARGE_PROPERTY).toBool()) {
        outcome.kind = TransportOutcome::Kind::TooLarge;
        outcome.network_error = QNetworkReply::OperationCanceledError;
        reply->deleteLater();
        co_return outcome;
    }
    // Errors below 200 are the connection's (and the proxy's); above, Qt
    // names an HTTP status it received whole. A success status has no error
    // of its own, so any error with one means the body did not arrive whole:
    // a decompression that Qt stopped (an archive bomb), a body cut short.
    const bool success_status = outcome.status >= 200 && outcome.status < 300;
    const bool connection_failed = timed_out || (error > QNetworkReply::NoError && error < 200) ||
                                   (success_status && error != QNetworkReply::NoError);
    if (connection_failed || outcome.status <= 0) {
        outcome.network_error = timed_out ? QNetworkReply::TimeoutError : error;
    } else {
        outcome.kind = TransportOutcome::Kind::Answered;
        outcome.network_error = QNetworkReply::NoError;
        outcome.body = reply->readAll();
    }
    reply->deleteLater();
    co_return outcome;
}
