#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

#include <functional>
#include <QString>

class QLabel;
class QPushButton;

namespace orvane {

// A sentence with the tone's colour and, when given, one action.
class InlineNoticeView : public QWidget {
    Q_OBJECT
public:
    enum class Tone { bad, warn };
    explicit InlineNoticeView(QWidget* parent = nullptr);
    void show(const QString& text, Tone tone, const QString& actionLabel = {},
              std::function<void()> action = {});
    QLabel* textLabel() const { return m_text; }
    QPushButton* actionButton() const { return m_action; }

private:
    QLabel* m_text;
    QPushButton* m_action;
    std::function<void()> m_run;
};

} // namespace orvane
