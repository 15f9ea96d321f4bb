#include "ScreenHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

ScreenHold::ScreenHold()
{
    m_limit.setSingleShot(true);
    // An application's filters see every event of the UI thread's objects before they do, timer
    // events included, in whichever event loop delivers them.
    QCoreApplication::instance()->installEventFilter(this);
}

ScreenHold::~ScreenHold()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool ScreenHold::exec(QEventLoop &loop, std::chrono::milliseconds limit)
{
    const QMetaObject::Connection quit = connect(&m_limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    m_limit.start(limit);
    loop.exec();
    disconnect(quit);
    const bool inTime = m_limit.isActive();
    m_limit.stop();
    return inTime;
}

bool ScreenHold::eventFilter(QObject *watched, QEvent *event)
{
    return event->type() == QEvent::Timer && watched != &m_limit;
}
