#include "hardware/DeviceLock.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// One program per serial device: the lock is held, refused to a second claimant
// with the holder's process id, found under another name of the same device, and
// taken over from a holder that has died, however old the lock.
class TestDeviceLock : public QObject {
    Q_OBJECT

    QTemporaryDir locks;  // the runtime folder
    QTemporaryDir device; // stands for /dev: a device file and a link to it

    QString devicePath() const { return device.filePath(QStringLiteral("ttyUSB0")); }
    QString linkPath() const { return device.filePath(QStringLiteral("com1")); }

    // The process id of a program that has ended.
    static qint64 deadPid() {
        QProcess ended;
        ended.start(QStringLiteral("true"), {});
        if (!ended.waitForStarted())
            return 0;
        const qint64 pid = ended.processId();
        ended.waitForFinished();
        return pid;
    }

    // Rewrites the holder's process id in the lock file, as a holder that died
    // leaves it.
    static bool setHolder(const QString& lockPath, qint64 pid) {
        QFile file(lockPath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        lines[0] = QByteArray::number(pid);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(lines.join('\n')) > 0;
    }

private slots:
    void initTestCase() {
        QFile tty(devicePath());
        QVERIFY(tty.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(devicePath(), linkPath()));
    }

    void heldThenRefusedWithTheHoldersPid() {
        DeviceLock first(linkPath(), locks.path());
        QCOMPARE(first.device(), QFileInfo(devicePath()).canonicalFilePath());
        QCOMPARE(first.claim(), DeviceLock::Claim::Held);

        DeviceLock second(devicePath(), locks.path()); // the same device by its own name
        QCOMPARE(second.lockPath(), first.lockPath());
        QCOMPARE(second.claim(), DeviceLock::Claim::HeldElsewhere);
        QCOMPARE(second.holderPid(), QCoreApplication::applicationPid());
    }

    void releasedWhenTheHolderGoes() {
        {
            DeviceLock first(devicePath(), locks.path());
            QCOMPARE(first.claim(), DeviceLock::Claim::Held);
        }
        DeviceLock second(devicePath(), locks.path());
        QCOMPARE(second.claim(), DeviceLock::Claim::Held);
    }

    // A living holder keeps the device however long it has held it; a dead one's
    // lock, left behind by a crash or a kill, is taken over.
    void staleOnlyWhenTheHolderIsDead_data() {
        QTest::addColumn<bool>("holderDead");
        QTest::addColumn<int>("ageDays");
        QTest::addColumn<DeviceLock::Claim>("claim");
        QTest::newRow("living holder") << false << 0 << DeviceLock::Claim::HeldElsewhere;
        QTest::newRow("living holder, held for weeks")
            << false << 30 << DeviceLock::Claim::HeldElsewhere;
        QTest::newRow("dead holder") << true << 0 << DeviceLock::Claim::Held;
        QTest::newRow("dead holder, long ago") << true << 30 << DeviceLock::Claim::Held;
    }
    void staleOnlyWhenTheHolderIsDead() {
        QFETCH(bool, holderDead);
        QFETCH(int, ageDays);
        QFETCH(DeviceLock::Claim, claim);
        // The holder's lock file, left on disk as a killed program leaves it.
        const QString lockPath = DeviceLock(devicePath(), locks.path()).lockPath();
        const QString kept = lockPath + QStringLiteral(".kept");
        {
            QLockFile holder(lockPath);
            QVERIFY(holder.tryLock(0));
            QVERIFY(QFile::copy(lockPath, kept));
        }
        QVERIFY(QFile::rename(kept, lockPath));
        if (holderDead) {
            const qint64 pid = deadPid();
            QVERIFY(pid > 0);
            QVERIFY(setHolder(lockPath, pid));
        }
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-ageDays),
                                 QFileDevice::FileModificationTime));
        file.close();

        DeviceLock claimant(devicePath(), locks.path());
        QCOMPARE(claimant.claim(), claim);
        if (claim == DeviceLock::Claim::HeldElsewhere)
            QCOMPARE(claimant.holderPid(), QCoreApplication::applicationPid());
        QFile::remove(lockPath);
    }

    // Device names that differ only where a file name could not tell them apart
    // have locks of their own.
    void eachDeviceItsOwnLock() {
        DeviceLock a(QStringLiteral("/dev/tty_S0"), locks.path());
        DeviceLock b(QStringLiteral("/dev/tty/S0"), locks.path());
        QCOMPARE(a.device(), QStringLiteral("/dev/tty_S0")); // no such device: as given
        QVERIFY(a.lockPath() != b.lockPath());
        QCOMPARE(a.claim(), DeviceLock::Claim::Held);
        QCOMPARE(b.claim(), DeviceLock::Claim::Held);
    }

    // A runtime folder that cannot be written tells nothing: the claim says so and
    // the caller goes on without the guard.
    void unwritableFolderIsUnavailable() {
        QTemporaryDir parent;
        const QString blocked = parent.filePath(QStringLiteral("runtime"));
        QFile blocker(blocked); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        DeviceLock lock(devicePath(), blocked);
        QCOMPARE(lock.claim(), DeviceLock::Claim::Unavailable);
        QVERIFY(!lock.problem().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDeviceLock)
#include "tst_devicelock.moc"
