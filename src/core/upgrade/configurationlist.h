#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// The lines of a configuration list: each names one file in the list's own folder. A list
// written with CR LF reads the same as one written with LF, and a final line end does not add an
// empty line. Empty lines are kept: they name no file, and the check refuses them as missing.
QStringList SplitConfigurationList(QByteArrayView content);

// Why a line cannot be taken as the name of a file in the list's folder, or an empty text when
// it can. Such a line would have the tool read, and send to a device, a file from elsewhere.
QString ConfigurationLineProblem(const QString &line);
