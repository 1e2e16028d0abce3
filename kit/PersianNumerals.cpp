/*
 * Swaps Latin digits for Persian ones, character by character, in plain text or in amounts that
 * GameFormulas has formatted first.
 */
#include "kit/PersianNumerals.h"

#include "rules/GameFormulas.h"

QString PersianNumerals::_persian_digits(const QString &text) {
    QString written = text;
    for (QChar &c : written) {
        const char16_t code = c.unicode();
        // '7' gives index 7 and so U+06F7; the range check keeps the index within the table.
        if (code >= u'0' && code <= u'9')
            c = QChar(PERSIAN_DIGITS[code - u'0']);
    }
    return written;
}

QString PersianNumerals::_format_persian_amount(double value) {
    return _persian_digits(GameFormulas::format_resource_amount(value));
}

QString PersianNumerals::_format_persian_amount_compact(double value) {
    return _persian_digits(GameFormulas::format_resource_amount_compact(value));
}
