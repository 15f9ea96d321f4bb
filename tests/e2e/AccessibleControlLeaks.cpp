// With a screen reader present from the start, Qt Quick Controls set a control's accessible role while
// the control is still being built (QQuickControl::setAccessibleProperty from setCheckable), and Qt QML
// gives the half-built object a QQmlData and attached objects that are never freed. The leak checker
// reports them from inside Qt QML at the end of every program that runs with Qt's bridge to the
// accessibility bus on, and its quick unwinding stops inside the library, before the control's frame:
// what Qt QML allocates is passed over in this program. Leaks of objects the program's own code
// allocates are still reported.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt6Qml.so\n";
}
