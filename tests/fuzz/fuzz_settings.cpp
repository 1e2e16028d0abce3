// Reads arbitrary bytes as a settings file (the preferences, the session),
// writes back what it read with one more key whose name and text are made of
// the same bytes, and reads that again: every key must come back with the
// value it had, and the new one with its text. A crash, a sanitizer report
// or a value changed on the way is a finding.
#include "state/core/IniText.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const std::optional<IniText> read = IniText::parse(bytes);
    IniText written = read.value_or(IniText());
    const QString text = QString::fromUtf8(bytes);
    const QString key = QStringLiteral("fuzz/") + text.left(40);
    written.set_value(key, text);

    const std::optional<IniText> again = IniText::parse(written.text());
    if (!again)
        std::abort();
    if (again->value(key) != std::optional<QString>(text))
        std::abort();
    if (read) {
        for (const QString &name : read->keys()) {
            if (name != key && again->value(name) != read->value(name))
                std::abort();
        }
    }
    return 0;
}
