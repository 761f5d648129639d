#pragma once

#include "ai/tools/GenerationSchema.h"
#include "api/core/JSONValue.h"

#include <exception>
#include <QByteArray>
#include <QMap>
#include <QString>

namespace orvane {

// Turns the JSON Schema of a tool defined at run time into the on-device model's schema
// tree, or refuses with the place and the reason.
namespace JSONSchemaGeneration {

class Unsupported : public std::exception {
public:
    Unsupported(QString path, QString detail);
    QString path;
    QString detail;
    QString description() const { return path + QStringLiteral(": ") + detail; }
    const char* what() const noexcept override { return m_what.constData(); }
    friend bool operator==(const Unsupported& a, const Unsupported& b) {
        return a.path == b.path && a.detail == b.detail;
    }

private:
    QByteArray m_what;
};

struct Node {
    DynamicSchema schema;
    bool nullable = false;
    bool isObject = false;
};

using Definitions = QMap<QString, JSONValue>;

// Both throw Unsupported.
GenerationSchema generationSchema(const QString& name, const QString& jsonSchema);
GenerationSchema generationSchema(const QString& name, const JSONValue& root);

Definitions collectDefinitions(const JSONValue& root);
Node convertNode(const JSONValue& value, const QString& path, int depth, const Definitions& definitions);

} // namespace JSONSchemaGeneration

} // namespace orvane
