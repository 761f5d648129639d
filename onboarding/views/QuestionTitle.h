#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace orvane {

// A question in the title style with its help line under it.
class QuestionTitle : public QWidget {
    Q_OBJECT
public:
    explicit QuestionTitle(const QString& question, const QString& help = {}, QWidget* parent = nullptr);
    void setHelp(const QString& help);
    QLabel* helpLabel() const { return m_help; }

private:
    QLabel* m_help;
};

} // namespace orvane
