#pragma once
// A second UNO client on an engine's pipe, independent of the program's
// layer: what the engine itself holds. Each call connects anew, and throws
// std::runtime_error when the engine can't be asked. Needs no test
// framework.

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

// How many components (documents) the engine has open.
int OpenComponents(const QString& pipeName);
// The load arguments of each open document, as "Name=Value" texts.
std::vector<QStringList> OpenDocumentArguments(const QString& pipeName);
// A setting of the engine's configuration ("true", "3").
QString ConfigValue(const QString& pipeName, const QString& node, const QString& name);

}  // namespace testsupport
