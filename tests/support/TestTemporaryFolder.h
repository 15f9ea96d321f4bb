#pragma once

#include <QString>
#include <QTemporaryDir>

#include <optional>

// A temporary folder for one test, removed with the object, named at random like a QTemporaryDir.
// Under the check that every screen draws the same on both Qt Quick backends (MIRELUNE_TEST_PICTURE_DIR
// set), the two runs of a program must show the same paths: there the folders are numbered in the
// order the program makes them, inside the temporary folder the check gives each run afresh.
class TestTemporaryFolder
{
public:
    TestTemporaryFolder();
    ~TestTemporaryFolder();

    TestTemporaryFolder(const TestTemporaryFolder &) = delete;
    TestTemporaryFolder &operator=(const TestTemporaryFolder &) = delete;

    QString path() const { return m_path; }
    bool isValid() const { return !m_path.isEmpty(); }

private:
    std::optional<QTemporaryDir> m_random;
    QString m_path;
};
