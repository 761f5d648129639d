#pragma once

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// A model recommended for a local model server.
struct LocalModel {
    QString id;
    QString name;
    QString summary;
    QString ollamaTag;
    QString ggufRepo;
    QString mlxRepo;
    double downloadGB = 0;
    double memoryGB = 0;
    bool thinksByDefault = false;
    friend bool operator==(const LocalModel&, const LocalModel&) = default;
};

// The built-in list of recommended local models and how they relate to the machine.
namespace LocalModelCatalog {

struct LargeModel {
    QString name;
    QString ollamaTag;
    double memoryGB = 0;
};

enum class Fit { comfortable, tight, tooLarge };

const QList<LocalModel>& models();
const LocalModel& defaultModel();
const QList<LargeModel>& largeModels();

// The first entry whose tag (lower-cased letters and digits, without "-q4_K_M") occurs in
// the name reduced the same way.
std::optional<LocalModel> model(const QString& matching);
// False when the matching entry thinks by default; none otherwise.
std::optional<bool> thinkSetting(const QString& forModel);
Fit fit(double memoryGB, quint64 physicalMemory);
QStringList fallbackTags(quint64 physicalMemory);
// Letters, marks and numbers of every script, in order.
QString alphanumericsOnly(const QString& text);

// The machine's physical memory in bytes; 0 when it cannot be read.
quint64 physicalMemory();

} // namespace LocalModelCatalog

} // namespace orvane
