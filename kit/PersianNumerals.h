#pragma once

#include <QString>

#include <array>

// Numbers as the player reads them: the digits 0 to 9 written as Persian
// digits, and the game's two amount forms ("1.5k", "2k") in those digits.
// Only texts that pass through here show Persian digits; countdowns, dates
// and "%d" fields keep Latin ones.
class PersianNumerals {
  public:
    // U+06F0 to U+06F9, indexed by the digit's value.
    static constexpr std::array<char16_t, 10> PERSIAN_DIGITS{u'\u06F0', u'\u06F1', u'\u06F2', u'\u06F3',
                                                             u'\u06F4', u'\u06F5', u'\u06F6', u'\u06F7',
                                                             u'\u06F8', u'\u06F9'};

    // Every "0" to "9" becomes its Persian digit; everything else stays
    // (the point, the minus sign, "k", "M", spaces, slashes).
    static QString _persian_digits(const QString &text);
    // The full amount form ("1.2k" for 1250) in Persian digits.
    static QString _format_persian_amount(double value);
    // The compact amount form ("1k" for 1250) in Persian digits.
    static QString _format_persian_amount_compact(double value);
};
