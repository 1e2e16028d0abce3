#pragma once

#include "online/OnlineClient.h"
#include "online/SecretStore.h"
#include "online/SessionFile.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/TaskRunner.h"

#include <QTemporaryDir>

#include <memory>
#include <optional>

using Json = nlohmann::ordered_json;

// A fake game server, a private data folder for the session file, and
// clients pointed at both. The whole-call limit is short, so a test of a
// silent server ends in a moment.
struct OnlineFixture {
    QTemporaryDir folder;
    FakeGameServer server;

    OnlineFixture();

    QString session_path() const;
    OnlineClientOptions options() const;

    // Starts signed in with the token, read from the session file (no keychain).
    std::unique_ptr<OnlineClient> signed_in_client(const QString &token = QStringLiteral("tok-1"));
    std::unique_ptr<OnlineClient> signed_out_client();
    std::unique_ptr<OnlineClient> client_with(std::unique_ptr<SecretStore> store);
};

// Keeps test traffic on the loopback, whatever proxy the machine names.
void use_no_proxy();

Json parse_json(const QByteArray &text);
// The compact text of a JSON text, as the client writes its bodies.
QByteArray compact_json(const char *text);

std::optional<ApiResult> run(QCoro::Task<ApiResult> task, int timeout_ms = 10000);
