#pragma once

#include <memory>
#include <optional>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvane {

struct SchemaProperty;

// One node of an argument schema as the models are given it: an object, a choice among
// strings, a union, an array or a typed scalar.
struct DynamicSchema {
    enum class Kind { object, stringChoice, anyOf, array, string, integer, number, boolean };

    Kind kind = Kind::string;
    QString name; // objects, choices and unions
    std::optional<QString> description;
    std::vector<SchemaProperty> properties;           // object, in order
    QStringList choices;                              // stringChoice, in order
    std::vector<DynamicSchema> alternatives;          // anyOf
    std::shared_ptr<const DynamicSchema> items;       // array
    std::optional<qint64> minimumCount, maximumCount; // array
    std::optional<double> minimum, maximum;           // integer and number

    static DynamicSchema object(QString name, std::optional<QString> description,
                                std::vector<SchemaProperty> properties);
    static DynamicSchema choice(QString name, std::optional<QString> description, QStringList values);
    static DynamicSchema anyOf(QString name, std::optional<QString> description,
                               std::vector<DynamicSchema> alternatives);
    static DynamicSchema array(DynamicSchema items, std::optional<qint64> minimumCount = std::nullopt,
                               std::optional<qint64> maximumCount = std::nullopt);
    static DynamicSchema scalar(Kind kind, std::optional<double> minimum = std::nullopt,
                                std::optional<double> maximum = std::nullopt);

    // Standard JSON Schema: objects close their properties and list the required ones.
    QJsonObject toJSONSchema() const;

    friend bool operator==(const DynamicSchema& a, const DynamicSchema& b);
};

struct SchemaProperty {
    QString name;
    std::optional<QString> description;
    DynamicSchema schema;
    bool isOptional = false;
    friend bool operator==(const SchemaProperty&, const SchemaProperty&) = default;
};

// A finished schema: an object tree that passed the checks of `build`.
class GenerationSchema {
public:
    // Refuses a tree with an empty choice, an empty union, an array without items or an
    // object whose property names repeat; the text says what and where.
    struct BuildError {
        QString message;
    };
    static GenerationSchema build(DynamicSchema root); // throws BuildError

    const DynamicSchema& root() const { return m_root; }
    QJsonObject toJSONSchema() const { return m_root.toJSONSchema(); }
    // Compact JSON with sorted keys and unescaped slashes.
    QString jsonText() const;

    friend bool operator==(const GenerationSchema&, const GenerationSchema&) = default;

private:
    explicit GenerationSchema(DynamicSchema root)
        : m_root(std::move(root)) {}
    DynamicSchema m_root;
};

} // namespace orvane
