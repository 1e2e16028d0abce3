#pragma once

#include <QString>

#include <optional>

// The game server's built-in address.
inline constexpr char DEFAULT_BASE_URL[] = "https://api.kohandezh.ir";

// The environment variable that replaces the built-in address (a test
// server, a staging server). It replaces the default itself, so reading the
// session file, which resets `base_url` to the default, keeps it.
inline constexpr char SERVER_URL_ENV[] = "KOHANDEZH_SERVER_URL";

// Sent with the live-events request only.
inline constexpr char CLIENT_VERSION[] = "1.0.0";

// The session file's name in the per-user data folder.
inline constexpr char SESSION_FILE_NAME[] = "online_session.cfg";

// The address to use given an override (the environment's value, when set).
// The bearer token travels with every request, so an override is taken only
// when it is HTTPS, or plain HTTP to this machine itself (a local test
// server); anything else is refused with a console warning and the built-in
// address stays. A trailing "/" is dropped: paths start with "/".
QString server_base_url(const std::optional<QString> &override_url);

// server_base_url() with the environment's override.
QString default_base_url();

// The session file's full path in the per-user data folder.
QString default_session_path();
