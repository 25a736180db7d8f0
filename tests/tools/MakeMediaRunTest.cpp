// The generator writes the same bytes on every run, and says clearly when it cannot write.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// Maps each file's path below root to its SHA-256, skipping the ".generated" marker and unreadable
// files. Two maps are equal only when both trees hold the same relative paths with the same bytes.
std::map<QString, QByteArray> Digests(const QString& root) {
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith("/.generated")) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        out[path.mid(root.size())] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    return out;
}

// Runs the generator with Qt's offscreen platform and leak detection off. It returns the exit
// code, or -1 when the tool crashes or runs past 120 s. Standard error is kept only when err is
// given.
int RunTool(const QStringList& args, QString* err = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(ZEL_MAKE_MEDIA, args);
    if (!p.waitForFinished(120000)) return -1;
    if (err) *err = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

// A fresh run into empty folders must match the build's ZEL_MEDIA_DIR and ZEL_ART_DIR file for
// file. The lower bound of 120 files keeps two empty trees from comparing equal.
TEST(MakeMedia, SecondRunWritesTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(RunTool({dir.filePath("media"), dir.filePath("art")}), 0);
    const auto media = Digests(dir.filePath("media")), built = Digests(ZEL_MEDIA_DIR);
    const auto art = Digests(dir.filePath("art")), builtArt = Digests(ZEL_ART_DIR);
    EXPECT_GT(media.size(), 120u);
    EXPECT_TRUE(media == built) << "media differ from the build's";
    EXPECT_TRUE(art == builtArt) << "art differs from the build's";
}

// With no arguments the tool must exit with 2 and print usage. When it cannot create its output
// folder, it must exit with 1 and say "cannot create".
TEST(MakeMedia, ReportsWhatItCannotWrite) {
    QString err;
    EXPECT_EQ(RunTool({}, &err), 2);
    EXPECT_TRUE(err.contains("usage")) << err.toStdString();

    // A plain file stands where the media folder should be made.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("media"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(RunTool({dir.filePath("media"), dir.filePath("art")}, &err), 1);
    EXPECT_TRUE(err.contains("cannot create")) << err.toStdString();
}
