// A project saved by a child process that is killed (SIGKILL) at random
// moments, 200 times over: after each kill every file of the project holds
// its old or its new version, never a mix or a stub, and every backup a whole
// earlier version of its file. The child (model-save-loop) saves version
// after version; what each version's files hold is found by saving that
// version here, in a folder of its own. The moments are random, the outcome
// is checked whatever moment it was; the seed is printed to replay a run.
#include "tests/model/killed/SaveVersions.h"
#include "platform/MessageService.h"
#include "tests/support/TestSupport.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <map>
#include <random>
#include <thread>

namespace {

constexpr int kTrials = 200;
constexpr int kMaxDelayMicroseconds = 20000;

bool isBackup(const QString& name) { return !BackedUpFile(name).isEmpty(); }

// The files of each version, saved from the seed in a folder of their own.
class Versions {
public:
    explicit Versions(const QString& root) : project_(root + "/LINE.PRJ") {}

    const QMap<QString, QByteArray>& files(int version)
    {
        auto it = cache_.find(version);
        if (it != cache_.end())
            return it->second;
        QDir(QFileInfo(project_).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(project_).absolutePath());
        WriteSeedProject(project_);
        TSavedProject project;
        EXPECT_TRUE(OpenProject(project, project_));
        ApplyVersion(project, version);
        EXPECT_TRUE(SaveProject(project, project_));
        QMap<QString, QByteArray> files = ProjectFiles(project_);
        for (const QString& name : files.keys())
            if (isBackup(name))
                files.remove(name);
        return cache_[version] = files;
    }

private:
    QString project_;
    std::map<int, QMap<QString, QByteArray>> cache_;
};

class KilledSaveTest : public QuilderTest {
protected:
    void SetUp() override
    {
        QuilderTest::SetUp();
        // Kills test the order of the writes, not the disk: a memory file
        // system, where there is one, keeps the run short.
        if (QFileInfo("/dev/shm").isWritable())
            shm_ = std::make_unique<QTemporaryDir>("/dev/shm/quilder-killed-XXXXXX");
        root_ = shm_ && shm_->isValid() ? shm_->path() : work();
    }

    QString root_;
    RecordingMessages messages;

private:
    std::unique_ptr<QTemporaryDir> shm_;
};

TEST_F(KilledSaveTest, EveryFileIsItsOldOrItsNewVersionAndEveryBackupAWholeEarlierOne)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);

    const QString prj = root_ + "/trial/LINE.PRJ";
    QDir().mkpath(root_ + "/trial");
    Versions versions(root_ + "/versions");
    WriteSeedProject(prj);
    {
        TSavedProject project;
        ASSERT_TRUE(OpenProject(project, prj));
        ApplyVersion(project, 0);
        ASSERT_TRUE(SaveProject(project, prj));
    }
    QMap<QString, QByteArray> current = ProjectFiles(prj);
    ASSERT_EQ(firstDifference(versions.files(0).value("LINE.PRJ"), current.value("LINE.PRJ")), "");
    int next = 1;
    int trials = 0, killedMidSave = 0, saves = 0;

    for (int trial = 0; trial < kTrials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + ", first version " + std::to_string(next));
        ++trials;
        QProcess child;
        child.start(QStringLiteral(QUILDER_SAVE_LOOP), {prj, QString::number(next)});
        ASSERT_TRUE(child.waitForStarted(10000));
        while (!child.canReadLine())
            ASSERT_TRUE(child.waitForReadyRead(10000)) << child.readAllStandardError().toStdString();
        ASSERT_EQ(child.readLine(), "ready\n");
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "the child stopped by itself: " << child.readAllStandardError().toStdString();
        int done = next - 1;   // the last version saved whole
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("saved "))
                done = line.mid(6).toInt();
        saves += done - next + 1;

        const QMap<QString, QByteArray> found = ProjectFiles(prj);
        const QMap<QString, QByteArray>& newer = versions.files(done + 1);
        int old = 0, fresh = 0;
        for (const QString& name : newer.keys()) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray before = done < next ? current.value(name) : versions.files(done).value(name);
            ASSERT_TRUE(found.contains(name));
            const QByteArray& bytes = found[name];
            EXPECT_TRUE(bytes == before || bytes == newer[name])
                << "neither old (" << firstDifference(before, bytes) << ") nor new ("
                << firstDifference(newer[name], bytes) << ")";
            old += bytes == before && bytes != newer[name];
            fresh += bytes == newer[name] && bytes != before;
        }
        killedMidSave += old > 0 && fresh > 0;
        for (const QString& name : found.keys()) {
            if (!isBackup(name)) {
                EXPECT_TRUE(newer.contains(name)) << "a file no version has: " << name.toStdString();
                continue;
            }
            SCOPED_TRACE(name.toStdString());
            const QString file = BackedUpFile(name);
            // A backup keeps the file as it was before one of the last two
            // saves, or as the trial found it.
            QList<QByteArray> earlier = {current.value(name), current.value(file)};
            for (int v = std::max(next, done - 1); v <= done; ++v)
                earlier << versions.files(v).value(file);
            EXPECT_TRUE(earlier.contains(found[name])) << "a backup that is no whole earlier version";
        }
        if (HasFailure())
            break;
        current = found;
        next = done + 2;
    }
    std::printf("%d trials: %d saves completed, %d kills left some files old and others new\n", trials, saves,
                killedMidSave);
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
