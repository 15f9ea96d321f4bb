#pragma once

#include <QDir>
#include <QString>

// Where screen tests write pictures a person can look at: the "screens" folder beside the test
// executable in the build folder, or the folder named in MIRELUNE_TEST_PICTURE_DIR. The folder is made
// on first use.
//
// With MIRELUNE_TEST_PICTURE_DIR set (the check that every screen draws the same on both Qt Quick
// backends), each picture also gets a description beside it, "<picture>.screen.txt": the texts and
// controls of every shown window at that moment, one per line in item order, each with the area it
// covers in the window's pixels.
namespace TestPictures {
QString path(const QString &defaultFolder, const QString &fileName);
// The texts and controls of every shown Qt Quick window, one line each: `text [x,y wxh] "…"` or
// `control [x,y wxh] Class "…"`.
QString describeShownWindows();
} // namespace TestPictures

// The path of the test picture `fileName` in the running test program's folder for pictures.
QString testPicturePath(const QString &fileName);
