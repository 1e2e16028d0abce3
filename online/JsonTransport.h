#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

class QNetworkAccessManager;

// 4 MiB: eight times the largest village record the game has seen, and
// small enough that parsing one stays within a phone's memory.
inline constexpr qint64 DEFAULT_ANSWER_SIZE_LIMIT = qint64(4) * 1024 * 1024;
class QNetworkReply;

// One HTTP exchange as the server client asks for it.
struct TransportRequest {
    QString method; // GET, POST, PUT or PATCH
    QString url;    // the base address followed by the path
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body; // never sent with GET
};

// What came of it, before any JSON is read.
struct TransportOutcome {
    // TooLarge: the answer passed the size limit and was cut off unread.
    enum class Kind { Answered, NotStarted, Failed, TooLarge };
    Kind kind = Kind::NotStarted;
    int status = 0;             // the HTTP status, when one arrived
    int network_error = 0;      // QNetworkReply::NetworkError of a failed exchange
    QString not_started_reason; // short English reason
    QByteArray body;
};

// The one path to the network: one QNetworkAccessManager, a new reply for
// every call (so calls never share state and any number may be in flight),
// a limit on the whole call, not just on silence, and a limit on the size of
// an answer (so a server, or whatever poses as one, cannot make the game hold
// or parse an answer of any size it likes). Redirects are not
// followed: the bearer token must not travel to another address, and any
// status outside 2xx is the caller's failure to report.
class JsonTransport final : public QObject {
    Q_OBJECT
  public:
    explicit JsonTransport(std::chrono::milliseconds time_limit, QObject *parent = nullptr);
    ~JsonTransport() override;

    QCoro::Task<TransportOutcome> send(TransportRequest request);

    std::chrono::milliseconds time_limit() const { return m_time_limit; }
    void set_time_limit(std::chrono::milliseconds limit) { m_time_limit = limit; }

    // The most bytes of body an answer may bring, after any decompression. A
    // declared Content-Length above it is refused before the body is read; a
    // body that grows past it is cut off there.
    qint64 answer_size_limit() const { return m_answer_size_limit; }
    void set_answer_size_limit(qint64 limit) { m_answer_size_limit = limit; }

    // Ends every call in flight now, as a transport failure, and refuses new
    // ones; the owner calls it while it is still whole, so no waiting caller
    // resumes into a half-destroyed client.
    void shut_down();

    int calls_in_flight() const { return static_cast<int>(m_in_flight.size()); }

  private:
    QNetworkAccessManager *m_network;
    std::chrono::milliseconds m_time_limit;
    qint64 m_answer_size_limit = DEFAULT_ANSWER_SIZE_LIMIT;
    QSet<QNetworkReply *> m_in_flight;
    bool m_shut_down = false;
};
