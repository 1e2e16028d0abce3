#include "kit/Fonts.h"
#include "kit/style/RtlText.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

namespace {

// "Level 12" with Persian digits: a joined Persian word, a space, two digits.
const QString LEVEL_TEXT = QStringLiteral("سطح ۱۲");

struct LaidOutLine {
    QTextLayout layout;
    QTextLine line;
};

// Lays the label's text out the way the label itself does: its font and the
// base direction it was given.
void lay_out(const QLabel &label, QTextLayout &layout) {
    QTextOption option;
    option.setTextDirection(label.layoutDirection());
    layout.setText(label.text());
    layout.setFont(label.font());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
}

// x of the ink's right edge, or -1 when the image is blank.
int ink_right_edge(const QImage &image, QRgb background) {
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != background)
                return x;
    return -1;
}

} // namespace

class TestKitTypography : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setFont(game_font()); }

    void every_packed_face_loads() {
        const GameFonts &fonts = register_game_fonts();
        QVERIFY2(fonts.complete(), qPrintable(fonts.failed_files.join(u", ")));
        for (const char *family : {"Vazirmatn", "Noto Emoji", "Noto Sans Symbols2"})
            QVERIFY2(fonts.families.contains(QLatin1String(family)), family);
        QCOMPARE(fonts.families.first(), QStringLiteral("Vazirmatn"));

        const QStringList styles = QFontDatabase::styles(QStringLiteral("Vazirmatn"));
        for (const char *style : {"Regular", "Medium", "SemiBold", "Bold"})
            QVERIFY2(styles.contains(QLatin1String(style)), style);

        QCOMPARE(QFontInfo(game_font(18, QFont::Bold)).family(), QStringLiteral("Vazirmatn"));
        QCOMPARE(&register_game_fonts(), &fonts); // registered once
    }

    void vazirmatn_covers_persian_letters_and_digits() {
        const QRawFont raw = QRawFont::fromFont(game_font(24));
        QCOMPARE(raw.familyName(), QStringLiteral("Vazirmatn"));
        for (const QChar c : QStringLiteral("پچژگکی۰۱۲۳۴۵۶۷۸۹"))
            QVERIFY2(raw.supportsCharacter(c), qPrintable(QString(c)));
    }

    void persian_text_is_shaped_right_to_left() {
        QLabel label(LEVEL_TEXT);
        label.setFont(game_font(24));
        apply_rtl_text(&label);
        QCOMPARE(label.layoutDirection(), Qt::RightToLeft);
        QVERIFY(label.alignment().testFlag(Qt::AlignAbsolute));
        QVERIFY(label.alignment().testFlag(Qt::AlignRight));

        QTextLayout layout;
        lay_out(label, layout);
        const QTextLine line = layout.lineAt(0);
        // The first letter sits right of the last letter of its word.
        QVERIFY(line.cursorToX(0) > line.cursorToX(3));
        // The word comes right of the number: the digits follow it to the left.
        QVERIFY(line.cursorToX(1) > line.cursorToX(5));

        // The letters join: the shaped glyphs are not the isolated forms.
        const QRawFont raw = QRawFont::fromFont(label.font());
        const QList<quint32> isolated = raw.glyphIndexesForString(QStringLiteral("سطح"));
        QList<quint32> shaped;
        QList<QPointF> digit_positions;
        const QList<quint32> digits = raw.glyphIndexesForString(QStringLiteral("۱۲"));
        for (const QGlyphRun &run : layout.glyphRuns()) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                shaped.append(indexes[i]);
                if (indexes[i] == digits[0])
                    digit_positions.prepend(positions[i]);
                else if (indexes[i] == digits[1])
                    digit_positions.append(positions[i]);
            }
        }
        // س begins a joined word, so its isolated form must not appear.
        QVERIFY2(!shaped.contains(isolated[0]), "letters were not joined");
        // Digits inside right-to-left text still read left to right: ۱ then ۲.
        QCOMPARE(digit_positions.size(), 2);
        QVERIFY(digit_positions[0].x() < digit_positions[1].x());
    }

    void row_holding_the_label_is_not_mirrored() {
        QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);

        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        auto *icon = new QLabel(QStringLiteral("🪵"));
        auto *amount = new QLabel(LEVEL_TEXT);
        amount->setFont(game_font(24));
        apply_rtl_text(amount);
        layout->addWidget(icon);
        layout->addWidget(amount, 1);
        row.resize(400, 60);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));

        QCOMPARE(row.layoutDirection(), Qt::LeftToRight);
        QVERIFY(icon->geometry().right() < amount->geometry().left());

        // Right-aligned: the ink ends at the label's right edge, not its left.
        const QImage image = amount->grab().toImage();
        const QRgb background = image.pixel(0, 0);
        const int right = ink_right_edge(image, background);
        QVERIFY(right > image.width() * 3 / 4);
    }

    void number_labels_stay_left_to_right() {
        QLabel label(QStringLiteral("۱۲۳"));
        apply_rtl_text(&label);
        apply_ltr_number(&label);
        QCOMPARE(label.layoutDirection(), Qt::LeftToRight);
        QVERIFY(label.alignment().testFlag(Qt::AlignLeft));
    }
};

QTEST_MAIN(TestKitTypography)
#include "test_kit_typography.moc"
