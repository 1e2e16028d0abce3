// The one reader and writer of the files read at start: a FIFO never makes
// it wait, whenever it appears, and the bytes it hands over come from what
// it opened.
#include "state/core/SmallFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path) {
    return QFile::encodeName(path);
}

bool write_file(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Frees a reader stuck opening the FIFO at `path`, by being its writer for a
// moment; true when one was there to free.
bool free_a_stuck_reader(const QString &path) {
    const int fd = ::open(native(path).constData(), O_WRONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The same for every FIFO kept in `folder`.
int free_stuck_readers(const QString &folder) {
    int freed = 0;
    for (const QString &name : QDir(folder).entryList(QDir::System))
        freed += free_a_stuck_reader(QDir(folder).filePath(name)) ? 1 : 0;
    return freed;
}

} // namespace

class TestSmallFile : public QObject {
    Q_OBJECT
  private slots:
    // Opening a FIFO that has a writer does not block, but reading it would,
    // for as long as the writer stays: the reader must look at what it opened.
    void a_fifo_with_a_writer_is_refused_at_once() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("account_preferences.cfg"));
        QVERIFY(::mkfifo(native(path).constData(), 0600) == 0);
        const int writer = ::open(native(path).constData(), O_RDWR | O_NONBLOCK);
        QVERIFY(writer >= 0);
        QElapsedTimer clock;
        clock.start();
        std::atomic<bool> done = false;
        SmallFile::ReadResult result;
        std::thread reader([&] {
            result = SmallFile::read(path);
            done = true;
        });
        const bool returned = QTest::qWaitFor([&] { return done.load(); }, 2000);
        ::close(writer); // ends a read that waited on it
        while (!done)
            free_a_stuck_reader(path);
        reader.join();
        QVERIFY2(returned, "the reader waited on the FIFO");
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(result.status, SmallFile::Status::Refused);
        QCOMPARE(result.reason, QStringLiteral("a FIFO"));
    }

    // The file is swapped for a FIFO and back every moment, as if between a
    // look at it and the open: every read comes back at once, with either
    // the whole honest file or a refusal.
    void a_fifo_swapped_in_never_blocks() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("custom_village_layout.json"));
        const QString honest_copy = dir.filePath(QStringLiteral("honest"));
        const QString fifo_copy = dir.filePath(QStringLiteral("fifo"));
        // Each FIFO keeps a name here, so a reader stuck on one can be freed
        // after it has left the path.
        const QString fifos = dir.filePath(QStringLiteral("fifos"));
        QVERIFY(QDir().mkpath(fifos));
        const QByteArray honest = R"({"resource_layout": {"VillageCenter": [0.1, 0.1]}})";
        QVERIFY(write_file(path, honest));

        std::atomic<bool> stop = false;
        std::atomic<int> swaps = 0;
        std::thread swapper([&] {
            while (!stop) {
                // rename() puts each in place whole: the path always names one.
                const QByteArray kept = native(fifos + QStringLiteral("/%1").arg(swaps.load()));
                if (::mkfifo(kept.constData(), 0600) == 0 &&
                    ::link(kept.constData(), native(fifo_copy).constData()) == 0)
                    ::rename(native(fifo_copy).constData(), native(path).constData());
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                if (write_file(honest_copy, honest))
                    ::rename(native(honest_copy).constData(), native(path).constData());
                std::this_thread::sleep_for(std::chrono::microseconds(500));
                ++swaps;
            }
        });

        // At least this many reads, over at least this many swaps.
        constexpr int READS = 2000;
        constexpr int SWAPS = 50;
        std::atomic<bool> finished = false;
        std::atomic<int> read_whole = 0;
        std::atomic<int> refused = 0;
        std::atomic<int> other = 0;
        std::thread reader([&] {
            QElapsedTimer spent;
            spent.start();
            for (int reads = 0; (reads < READS || swaps < SWAPS) && spent.elapsed() < 10'000; ++reads) {
                const SmallFile::ReadResult result = SmallFile::read(path);
                if (result.status == SmallFile::Status::Read && result.bytes == honest)
                    ++read_whole;
                else if (result.status == SmallFile::Status::Refused && result.reason == u"a FIFO")
                    ++refused;
                else
                    ++other;
            }
            finished = true;
        });

        const bool returned = QTest::qWaitFor([&] { return finished.load(); }, 20000);
        stop = true;
        swapper.join();
        int freed = 0;
        while (!finished)
            freed += free_stuck_readers(fifos);
        reader.join();
        QVERIFY2(returned && freed == 0,
                 qPrintable(QStringLiteral("%1 reads waited on the FIFO").arg(freed)));
        QCOMPARE(other.load(), 0);
        // Both kinds were met, or the test proved nothing.
        QVERIFY2(read_whole > 0 && refused > 0, qPrintable(QStringLiteral("%1 read, %2 refused, %3 swaps")
                                                               .arg(read_whole.load())
                                                               .arg(refused.load())
                                                               .arg(swaps.load())));
    }

    // A regular file of ours is replaced whatever it holds, through a link
    // too; anything else is left as it is.
    void a_save_replaces_only_regular_files_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("too large to read") << QStringLiteral("huge");
        QTest::newRow("a link to a file") << QStringLiteral("link");
        QTest::newRow("a FIFO") << QStringLiteral("fifo");
        QTest::newRow("a directory") << QStringLiteral("directory");
    }
    void a_save_replaces_only_regular_files() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folder/online_session.cfg"));
        const QString target = dir.filePath(QStringLiteral("elsewhere.cfg"));
        if (kind != u"missing")
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("folder"))));
        if (kind == u"huge")
            QVERIFY(write_file(path, QByteArray(SmallFile::MAX_BYTES + 1, ';')));
        else if (kind == u"link")
            QVERIFY(write_file(target, "old") &&
                    ::symlink(native(target).constData(), native(path).constData()) == 0);
        else if (kind == u"fifo")
            QVERIFY(::mkfifo(native(path).constData(), 0600) == 0);
        else if (kind == u"directory")
            QVERIFY(QDir().mkpath(path));

        SmallFile::WriteOptions options;
        options.owner_only = true;
        const SmallFile::WriteResult written =
            SmallFile::replace(path, "[session]\naccess_token=t\n", options);
        const bool ours = kind != u"fifo" && kind != u"directory";
        QCOMPARE(written.written, ours);
        QCOMPARE(written.refused, !ours);
        QCOMPARE(SmallFile::read(path).status, ours ? SmallFile::Status::Read : SmallFile::Status::Refused);
        if (!ours)
            return;
        QCOMPARE(SmallFile::read(path).bytes, QByteArray("[session]\naccess_token=t\n"));
        QCOMPARE(QFileInfo(path).isSymLink(), kind == u"link");
        const QString file = kind == u"link" ? target : path;
        struct stat info {};
        QVERIFY(::stat(native(file).constData(), &info) == 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        if (kind == u"missing") {
            QVERIFY(::stat(native(dir.filePath(QStringLiteral("folder"))).constData(), &info) == 0);
            QCOMPARE(info.st_mode & 07777, mode_t(0700));
        }
        // Nothing of the write is left beside it.
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files | QDir::System).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSmallFile)
#include "test_small_file.moc"
