#include "tests/common/TestPictures.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/private/BitmapQt.h"
#include <QDir>
#include <QImage>
#include <cstdlib>

std::string SaveTestPicture(TBitmap* Bitmap, const std::string& Name) {
    // Outside CTest (a test program started by hand) the pictures go to the temporary
    // folder, never into the source tree.
    const char* Data = std::getenv("ZEL_TEST_DATA");
    QDir Dir(QString::fromLocal8Bit(Data && *Data ? Data : "/tmp/zel-test-data"));
    if (!Dir.mkpath(QStringLiteral("pictures"))) return {};
    const QString Path = Dir.filePath(QStringLiteral("pictures/") + QString::fromStdString(Name) +
                                      QStringLiteral(".png"));
    const QImage Image = BitmapToQImage(Bitmap);
    if (Image.isNull() || !Image.save(Path, "PNG")) return {};
    return Path.toStdString();
}
