#pragma once

#include <QLineEdit>
#include <QString>

namespace orvane {

// The free-text answer under an open-ended option; it keeps at most 80 characters.
class OtherField : public QLineEdit {
    Q_OBJECT
public:
    explicit OtherField(const QString& placeholder, QWidget* parent = nullptr);

Q_SIGNALS:
    // The person's edit, already cut to the limit.
    void answerEdited(const QString& text);
};

} // namespace orvane
