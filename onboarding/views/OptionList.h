#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include "onboarding/views/OptionRow.h"

#include <functional>
#include <QList>
#include <QString>

namespace orvane {

class OtherField;

// The rows of one choice question, with dividers between them and an optional free-text
// field under the open-ended option while it is chosen.
class OptionList : public QWidget {
    Q_OBJECT
public:
    struct Item {
        QString label;
        bool openEnded = false;
    };
    OptionList(QList<Item> items, OptionRow::Style style, int firstIndex, QWidget* parent = nullptr);
    // The free-text field shown under the chosen open-ended option.
    void setOther(const QString& placeholder, std::function<void(const QString&)> edited,
                  std::function<void()> submitted = {});
    void setSelection(const QList<bool>& selected, const QString& otherText);
    OptionRow* row(int index) const { return m_rows.value(index); }
    OtherField* otherField() const { return m_other; }

Q_SIGNALS:
    void pressed(int index);

private:
    QList<OptionRow*> m_rows;
    OtherField* m_other = nullptr;
    int m_openEnded = -1;
};

} // namespace orvane
