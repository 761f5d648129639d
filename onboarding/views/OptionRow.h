#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QWidget>

// The small shared pieces of the onboarding screens: the top bar with its round button and
// progress line, question titles, the two action buttons, the large underlined text field,
// notices, and the option rows of the choice questions. They hold no model.

#include "onboarding/model/OnboardingDraft.h"

#include <functional>
#include <QAbstractButton>
#include <QGraphicsEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class QVariantAnimation;

namespace orvane {

// A style sheet rule that sets the text colour.
QString colorRule(const QColor& color);

namespace OnboardingMotion {
// Whether the onboarding screens animate; the host sets it from the application's setting.
bool reduced();
void setReduced(bool reduced);
// Fades a widget in after `delayMs`, rising by `rise` points as it does, unless motion is
// reduced.
void enter(QWidget* widget, int delayMs, int rise = 0);
// How far option rows rise as they come in.
inline constexpr int rowRise = 8;
// The spring of a selection (a response of 0.26 s, damping 0.75) as an easing curve over
// `springMs`: it passes 1 a little and settles there.
inline constexpr int springMs = 420;
double spring(double progress);
} // namespace OnboardingMotion

// Draws a widget faded and lowered while it comes in; at progress 1 it is in place at full
// strength.
class EntranceEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    EntranceEffect(int rise, QObject* parent = nullptr);
    void setProgress(double progress);
    double opacity() const { return m_progress; }
    // How far below its place the widget is drawn now.
    double offset() const { return (1 - m_progress) * m_rise; }
    QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(0, 0, 0, m_rise); }

protected:
    void draw(QPainter* painter) override;

private:
    int m_rise;
    double m_progress = 0;
};

// A thin line showing how far through the twelve steps the flow is.
class ProgressLine : public QWidget {
    Q_OBJECT
public:
    explicit ProgressLine(QWidget* parent = nullptr);
    void setStep(const OnboardingStep& step);
    double fraction() const { return m_fraction; }
    QSize sizeHint() const override { return {120, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    QVariantAnimation* m_animation = nullptr;
};

// The round button of the top bar: close on the first screen, back on the others.
class FloatingCircleButton : public QAbstractButton {
    Q_OBJECT
public:
    FloatingCircleButton(const QString& symbol, const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
};

class StepTopBar : public QWidget {
    Q_OBJECT
public:
    StepTopBar(const OnboardingStep& step, bool isRoot, std::function<void()> action,
               QWidget* parent = nullptr);
    FloatingCircleButton* button() const { return m_button; }
    ProgressLine* progress() const { return m_progress; }

private:
    FloatingCircleButton* m_button;
    ProgressLine* m_progress;
};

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

// The strong, full-width button of a screen; busy shows a progress text and refuses presses.
class PrimaryActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit PrimaryActionButton(const QString& title, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    void setTitle(const QString& title);

private:
    void restyle();
    QString m_title;
    bool m_busy = false;
};

class SecondaryActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit SecondaryActionButton(const QString& title, QWidget* parent = nullptr);
};

// The large underlined look of the onboarding text fields.
void styleHeroField(QLineEdit* field, bool invalid);

// A caption over a field.
QWidget* labeledField(const QString& label, QWidget* field, QWidget* parent);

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

// One choice of a list: a round (single) or square (multi) mark and its label, which wraps.
class OptionRow : public QAbstractButton {
    Q_OBJECT
public:
    enum class Style { single, multi };
    OptionRow(const QString& label, Style style, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // How selected the mark is drawn, 0 to 1 (a spring passes 1 on its way): the check's scale
    // and strength, and the fill's.
    double markAmount() const { return m_mark; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
    bool m_selected = false;
    double m_mark = 0;
    QVariantAnimation* m_markAnimation = nullptr;
};

// The free-text answer under an open-ended option; it keeps at most 80 characters.
class OtherField : public QLineEdit {
    Q_OBJECT
public:
    explicit OtherField(const QString& placeholder, QWidget* parent = nullptr);

Q_SIGNALS:
    // The person's edit, already cut to the limit.
    void answerEdited(const QString& text);
};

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
