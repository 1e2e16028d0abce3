/*
 * Checks how account preferences travel between an AccountState, an INI file and the synced
 * village record. Most tests save one state and load into a fresh one, so a matching value can
 * only have come through the file. A save writes the account's own section and "default"; a load
 * prefers the own section and falls back to "default" for a name without one. The avatar is judged
 * separately, because a synced one outranks the file and one that is refused gives way. The
 * hostile-file rows repeat the round trip with something unsuitable at the file's path.
 */
#include "state/village/AccountPreferences.h"
#include "tests/support/HostileFiles.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Lets the enum be a test data column; QFETCH needs the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(HostileFile)

namespace {

// The warnings of the game state's own category, as they were logged.
QStringList state_warnings;
// A Qt message handler is a plain function pointer that cannot capture, so the list it fills lives
// at namespace level. While it is installed, messages of other kinds or categories are dropped.
void collect_state_warnings(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtWarningMsg && QByteArrayView(context.category) == "kohandezh.state")
        state_warnings.append(message);
}

// Pictures 1, 3 and 5 are the only ones that exist here, so a test can name a well-formed avatar
// without an asset, such as 99.
bool asset_exists(const QString &path) {
    static const QStringList avatars = {QStringLiteral("Assets/Images/Avatars/1.png"),
                                        QStringLiteral("Assets/Images/Avatars/3.png"),
                                        QStringLiteral("Assets/Images/Avatars/5.png")};
    return avatars.contains(path);
}

} // namespace

class TestAccountPreferences : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("account_preferences.cfg")); }

  private slots:
    // Qt Test runs this before each test function and each data row. The directory is shared by
    // them all, so without the removal a section saved by one test would be read by the next.
    void init() { QFile::remove(file()); }
    void hostile_files_data();
    void hostile_files();

    // The save also copies avatar and theme into the village stats. The load gets no village,
    // which leaves the file as the only source of the values compared.
    void saved_values_come_back_for_the_same_account() {
        AccountState account;
        account.avatar = QStringLiteral("Assets/Images/Avatars/5.png");
        account.music_muted = true;
        account.music_volume = 35.0;
        account.theme_mode = QStringLiteral("night");
        VillageState village;
        AccountPreferences::save(file(), account, &village);
        QCOMPARE(village.stats.avatar, std::optional<QString>(account.avatar));
        QCOMPARE(village.stats.theme_mode, std::optional<QString>(QStringLiteral("night")));

        // Reads the INI file without AccountPreferences to show that one save wrote the theme
        // twice: in the section of the unchanged account name and in "default".
        QSettings raw(file(), QSettings::IniFormat);
        for (const QString &section : {QStringLiteral("بازیکن"), QStringLiteral("default")})
            QCOMPARE(raw.value(section + QStringLiteral("/theme_mode")).toString(), QStringLiteral("night"));

        AccountState loaded;
        AccountPreferences::load(file(), loaded, nullptr, asset_exists);
        QCOMPARE(loaded.avatar, account.avatar);
        QCOMPARE(loaded.music_muted, true);
        QCOMPARE(loaded.music_volume, 35.0);
        QCOMPARE(loaded.theme_mode, QStringLiteral("night"));
    }

    // The newcomer's name has no section, so the values come from "default", which the first
    // account's save filled as well.
    void a_new_account_reads_the_default_section() {
        AccountState first;
        first.theme_mode = QStringLiteral("night");
        first.music_volume = 12.0;
        AccountPreferences::save(file(), first, nullptr);

        AccountState newcomer;
        newcomer.name = QStringLiteral("رستم");
        AccountPreferences::load(file(), newcomer, nullptr, asset_exists);
        QCOMPARE(newcomer.theme_mode, QStringLiteral("night"));
        QCOMPARE(newcomer.music_volume, 12.0);
    }

    // Without a file the theme and the mute setting stay as they were in memory. Only the avatar
    // changes, from 5 to the first picture.
    void a_missing_file_resets_only_the_avatar() {
        AccountState account;
        account.avatar = QStringLiteral("Assets/Images/Avatars/5.png");
        account.theme_mode = QStringLiteral("night");
        account.music_muted = true;
        AccountPreferences::load(file(), account, nullptr, asset_exists);
        QCOMPARE(account.avatar, QStringLiteral("Assets/Images/Avatars/1.png"));
        QCOMPARE(account.theme_mode, QStringLiteral("night"));
        QCOMPARE(account.music_muted, true);
    }

    // The file says 5 and the synced record says 3, so 3 wins. Once the record names 99, the load
    // goes on to the file and returns 5, even though the account in memory still holds 3 from the
    // first load.
    void the_synced_avatar_wins_when_it_exists() {
        AccountState saved;
        saved.avatar = QStringLiteral("Assets/Images/Avatars/5.png");
        AccountPreferences::save(file(), saved, nullptr);

        VillageState village;
        village.stats.avatar = QStringLiteral("Assets/Images/Avatars/3.png");
        AccountState account;
        AccountPreferences::load(file(), account, &village, asset_exists);
        QCOMPARE(account.avatar, QStringLiteral("Assets/Images/Avatars/3.png"));

        village.stats.avatar = QStringLiteral("Assets/Images/Avatars/99.png"); // names no asset
        AccountPreferences::load(file(), account, &village, asset_exists);
        QCOMPARE(account.avatar, QStringLiteral("Assets/Images/Avatars/5.png"));
    }

    // The account holds picture 3 before the load and picture 1 after it: a refused value ends in
    // the default, not in keeping the old picture.
    void an_avatar_naming_no_asset_is_never_taken() {
        AccountState saved;
        saved.avatar = QStringLiteral("../../etc/passwd");
        AccountPreferences::save(file(), saved, nullptr);
        AccountState account;
        account.avatar = QStringLiteral("Assets/Images/Avatars/3.png");
        AccountPreferences::load(file(), account, nullptr, asset_exists);
        QCOMPARE(account.avatar, QStringLiteral("Assets/Images/Avatars/1.png"));
    }

    // A picture that is packed but is not an avatar, in any spelling other
    // than the one form, is avatar 1 when written and never taken when read.
    void only_the_packed_avatar_form_is_an_avatar_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("another packed picture") << QStringLiteral("Assets/Images/Map/Resources/Food.png");
        // Rows 9 and 0 have the right shape and a single digit, so the number itself must be
        // within the accepted range too.
        QTest::newRow("avatar 9") << QStringLiteral("Assets/Images/Avatars/9.png");
        QTest::newRow("avatar 0") << QStringLiteral("Assets/Images/Avatars/0.png");
        QTest::newRow("a resource path") << QStringLiteral(":/Assets/Images/Avatars/3.png");
        QTest::newRow("lower case") << QStringLiteral("assets/images/avatars/3.png");
        QTest::newRow("a trailing part") << QStringLiteral("Assets/Images/Avatars/3.png.bak");
        QTest::newRow("two digits") << QStringLiteral("Assets/Images/Avatars/31.png");
    }
    void only_the_packed_avatar_form_is_an_avatar() {
        QFETCH(QString, value);
        // Claims that every asset exists, so that only the form of the path can be the ground for
        // refusing it.
        const auto everything_exists = [](const QString &) { return true; };
        AccountState saved;
        saved.avatar = value;
        VillageState village;
        AccountPreferences::save(file(), saved, &village);
        QCOMPARE(village.stats.avatar, std::optional<QString>(QStringLiteral("Assets/Images/Avatars/1.png")));
        AccountState from_file;
        AccountPreferences::load(file(), from_file, nullptr, everything_exists);
        QCOMPARE(from_file.avatar, QStringLiteral("Assets/Images/Avatars/1.png"));

        // The file holds avatar 5; a server record naming the value leaves it.
        saved.avatar = QStringLiteral("Assets/Images/Avatars/5.png");
        // Without a village this save leaves the stats alone; the next line then puts the refused
        // value there by hand.
        AccountPreferences::save(file(), saved, nullptr);
        village.stats.avatar = value;
        AccountState account;
        AccountPreferences::load(file(), account, &village, everything_exists);
        QCOMPARE(account.avatar, QStringLiteral("Assets/Images/Avatars/5.png"));
    }

    // QSettings treats a slash as a group separator and turns a backslash into one, so a raw
    // account name could address a key of another section. The "%2F" row covers a name that
    // already looks like an escaped slash.
    void names_with_separators_stay_in_their_own_section_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("slash into default") << QStringLiteral("default/theme_mode");
        QTest::newRow("backslash") << QStringLiteral("default\\theme_mode");
        QTest::newRow("escape sign") << QStringLiteral("%2F");
        QTest::newRow("leading slash") << QStringLiteral("/default");
    }
    void names_with_separators_stay_in_their_own_section() {
        QFETCH(QString, name);
        AccountState victim;
        victim.name = QStringLiteral("default");
        victim.theme_mode = QStringLiteral("night");
        AccountPreferences::save(file(), victim, nullptr);
        AccountState other;
        other.name = QStringLiteral("آرش");
        // Must be "night" as well, since this save also rewrites "default", where "night" is
        // expected at the end.
        other.theme_mode = QStringLiteral("night");
        other.music_volume = 44.0;
        AccountPreferences::save(file(), other, nullptr);

        AccountState attacker;
        attacker.name = name;
        attacker.theme_mode = QStringLiteral("day");
        attacker.music_volume = 1.0;
        {
            // Write only the attacker's own section, without touching "default".
            QSettings settings(file(), QSettings::IniFormat);
            // section_for() turns the name into one group name. The load further down has to
            // arrive at the same group, or it would miss these values.
            settings.beginGroup(AccountPreferences::section_for(attacker.name));
            settings.setValue(QStringLiteral("theme_mode"), QStringLiteral("day"));
            settings.setValue(QStringLiteral("music_volume"), 1.0);
            settings.endGroup();
        }
        AccountState check;
        check.name = QStringLiteral("آرش");
        AccountPreferences::load(file(), check, nullptr, asset_exists);
        QCOMPARE(check.music_volume, 44.0);
        QSettings raw(file(), QSettings::IniFormat);
        QCOMPARE(raw.value(QStringLiteral("default/theme_mode")).toString(), QStringLiteral("night"));

        // "default" holds volume 44 from the second save. Getting 1.0 back therefore proves that
        // the name's own section was read and not the fallback.
        AccountState back;
        back.name = name;
        AccountPreferences::load(file(), back, nullptr, asset_exists);
        QCOMPARE(back.music_volume, 1.0);
        QCOMPARE(back.theme_mode, QStringLiteral("day"));
    }

    // A key that is present but unreadable behaves unlike a missing file: the volume goes from 20
    // to the default 70 instead of staying.
    void unreadable_values_take_the_defaults() {
        {
            // The inner block closes the file before the load, so the buffered text is on disk by
            // then.
            QFile out(file());
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("[default]\nmusic_volume=loud\nmusic_muted=perhaps\ntheme_mode=purple\n");
        }
        AccountState account;
        account.music_volume = 20.0;
        AccountPreferences::load(file(), account, nullptr, asset_exists);
        QCOMPARE(account.music_volume, 70.0);
        QCOMPARE(account.music_muted, false);
        QCOMPARE(account.theme_mode, QStringLiteral("day"));
    }
};

void TestAccountPreferences::hostile_files_data() {
    QTest::addColumn<HostileFile>("kind");
    for (const HostileFileCase &entry : hostile_file_cases())
        QTest::newRow(entry.name) << entry.kind;
}

// Whatever sits where the file belongs, start-up goes on at once on the
// defaults (a link to a small file is read like the file) and says why in
// the log. Neither the load nor a later save touches a thing that is not a
// regular file; a regular one too large or too garbled to read is ours, and
// the next save replaces it.
void TestAccountPreferences::hostile_files() {
    QFETCH(HostileFile, kind);
    // Each row has its own directory, because what stands at the path may not be a file that
    // init() could remove.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("account_preferences.cfg"));
    QVERIFY(make_hostile_file(kind, path, "[default]\ntheme_mode=night\nmusic_volume=12\n"));
    const QByteArray before = fingerprint(path);
    // Sorts the kinds into three outcomes: read like a normal file, unreadable but replaceable by
    // a save, and refused. Any kind not named here counts as refused, so a new one in the shared
    // list is held to the strictest expectations.
    const bool read_through = kind == HostileFile::LinkToSmallFile;
    const bool ours = kind == HostileFile::Huge || kind == HostileFile::Garbage;
    const bool refused = !read_through && !ours;

    // The list outlives a row, so warnings from the previous one would spoil the count below.
    state_warnings.clear();
    // The handler covers the load alone. It is put back before the first comparison, so failures
    // are reported as usual and warnings from the later save are not counted.
    const QtMessageHandler previous = qInstallMessageHandler(collect_state_warnings);
    AccountState loaded;
    AccountPreferences::load(path, loaded, nullptr, asset_exists);
    qInstallMessageHandler(previous);
    QCOMPARE(loaded.theme_mode, read_through ? QStringLiteral("night") : QStringLiteral("day"));
    QCOMPARE(loaded.music_volume, read_through ? 12.0 : 70.0);
    // The load must leave the path as it was for every kind, including those the next save may
    // replace.
    QCOMPARE(fingerprint(path), before);
    QCOMPARE(state_warnings.size(), read_through ? 0 : 1);
    if (!read_through)
        QVERIFY2(state_warnings.first().contains(path), qPrintable(state_warnings.first()));

    AccountState chosen;
    chosen.theme_mode = QStringLiteral("night");
    VillageState village;
    AccountPreferences::save(path, chosen, &village);
    // The village takes the theme even when the file is refused, so the choice still reaches the
    // synced record.
    QCOMPARE(village.stats.theme_mode, std::optional<QString>(QStringLiteral("night")));
    if (refused)
        QCOMPARE(fingerprint(path), before);
    if (ours) {
        // The first load gave "day" for these kinds, so "night" shows that the save replaced the
        // unreadable file with a readable one.
        AccountState again;
        AccountPreferences::load(path, again, nullptr, asset_exists);
        QCOMPARE(again.theme_mode, QStringLiteral("night"));
    }
    if (read_through) {
        // The link stays a link; the file it names takes the save.
        QCOMPARE(fingerprint(path), before);
        // The linked file held volume 12 and the saved state has the default 70, so reading 70
        // proves that the save went through the link.
        AccountState again;
        AccountPreferences::load(path, again, nullptr, asset_exists);
        QCOMPARE(again.music_volume, 70.0);
    }
}

// Runs the tests without creating an application object. The moc include below is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(TestAccountPreferences)
#include "test_account_preferences.moc"
