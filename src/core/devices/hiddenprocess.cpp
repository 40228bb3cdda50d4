#include "core/devices/hiddenprocess.h"

#include <QProcess>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

std::optional<QString> RunHiddenAndWait(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Hidden: the tool's output is neither read nor mixed into ours.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    // A console tool started from a GUI program would flash a console window.
    process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *args) {
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = SW_HIDE;
        args->flags |= CREATE_NO_WINDOW;
    });
#endif
    process.start();
    if (!process.waitForStarted(-1))
        return process.errorString();
    process.waitForFinished(-1);
    return std::nullopt;
}

TCommandLine ArpFlushCommand()
{
#ifdef Q_OS_WIN
    return {u"arp.exe"_s, {u"-d"_s}};
#else
    // Linux keeps its ARP entries in the neighbour table; flushing it needs root and fails
    // quietly otherwise, as a failing flush is allowed to.
    return {u"ip"_s, {u"-s"_s, u"-s"_s, u"neigh"_s, u"flush"_s, u"all"_s}};
#endif
}

std::optional<QString> FlushArpCacheBeforeConnecting(const TProcessRunner &run,
                                                     bool &toolMissingSaid)
{
    const TCommandLine flush = ArpFlushCommand();
    const auto error = run(flush.Program, flush.Arguments);
    if (!error)
        return std::nullopt;
#ifdef Q_OS_WIN
    Q_UNUSED(toolMissingSaid);
    return u"The ARP cache was not flushed: %1"_s.arg(*error);
#else
    if (!toolMissingSaid) {
        toolMissingSaid = true;
        qWarning("The ARP cache was not flushed: %s could not be started (%s).",
                 qUtf8Printable(flush.Program), qUtf8Printable(*error));
    }
    return std::nullopt;
#endif
}
