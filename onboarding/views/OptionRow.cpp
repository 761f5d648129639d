#include "onboarding/views/OptionRow.h"

#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/model/OnboardingText.h"
#include "onboarding/model/OnboardingValidation.h"

#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QtMath>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace orvane {

namespace {
bool g_reducedMotion = false;
} // namespace

QString colorRule(const QColor& color) {
    return QStringLiteral("color: %1;").arg(styleColor(color));
}

namespace OnboardingMotion {

bool reduced() {
    return g_reducedMotion;
}

void setReduced(bool value) {
    g_reducedMotion = value;
}

void enter(QWidget* widget, int delayMs, int rise) {
    if (g_reducedMotion)
        return;
    auto* effect = new EntranceEffect(rise, widget);
    widget->setGraphicsEffect(effect);
    // The wait is part of one timeline with the entrance, so rows keep their spacing in time
    // even when the first frames come late: a late frame moves every row on by the same time.
    auto* timeline = new QSequentialAnimationGroup(widget);
    timeline->addPause(delayMs);
    auto* animation = new QVariantAnimation(timeline);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(340);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    timeline->addAnimation(animation);
    QObject::connect(animation, &QVariantAnimation::valueChanged, widget,
                     [effect](const QVariant& value) { effect->setProgress(value.toDouble()); });
    QObject::connect(timeline, &QAbstractAnimation::finished, widget,
                     [widget] { widget->setGraphicsEffect(nullptr); });
    timeline->start(QAbstractAnimation::DeleteWhenStopped);
}

double spring(double progress) {
    // A damped spring released from 0 towards 1: angular frequency from the response, the
    // damping fraction below 1 lets it pass the target once before it settles.
    constexpr double response = 0.26;
    constexpr double damping = 0.75;
    const double omega = 2 * M_PI / response;
    const double damped = omega * std::sqrt(1 - damping * damping);
    const double t = progress * springMs / 1000.0;
    if (progress >= 1)
        return 1;
    return 1 - std::exp(-damping * omega * t) *
                   (std::cos(damped * t) + damping * omega / damped * std::sin(damped * t));
}

} // namespace OnboardingMotion

// ---- entrance ----

EntranceEffect::EntranceEffect(int rise, QObject* parent)
    : QGraphicsEffect(parent)
    , m_rise(rise) {}

void EntranceEffect::setProgress(double progress) {
    if (m_progress == progress)
        return;
    m_progress = progress;
    update();
}

void EntranceEffect::draw(QPainter* painter) {
    if (m_progress <= 0)
        return;
    QPoint origin;
    const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * std::min(m_progress, 1.0));
    painter->drawPixmap(QPointF(origin) + QPointF(0, offset()), picture);
    painter->restore();
}

// ---- progress line ----

ProgressLine::ProgressLine(QWidget* parent)
    : QWidget(parent) {
    setFixedHeight(4);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Progress"));
}

void ProgressLine::setStep(const OnboardingStep& step) {
    const double target = static_cast<double>(step.number()) / OnboardingStep::count;
    setAccessibleDescription(QStringLiteral("Step %1 of %2").arg(step.number()).arg(OnboardingStep::count));
    if (OnboardingMotion::reduced()) {
        m_fraction = target;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(340);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_fraction = value.toDouble();
            update();
        });
    }
    m_animation->stop();
    m_animation->setStartValue(m_fraction);
    m_animation->setEndValue(target);
    m_animation->start();
}

void ProgressLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect()).adjusted(0, 1, 0, -1);
    painter.setBrush(OrvaneColor::hairline());
    painter.drawRoundedRect(track, 1, 1);
    QRectF filled = track;
    filled.setWidth(track.width() * m_fraction);
    painter.setBrush(OrvaneColor::textStrong());
    painter.drawRoundedRect(filled, 1, 1);
}

// ---- top bar ----

FloatingCircleButton::FloatingCircleButton(const QString& symbol, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_symbol(symbol) {
    setAccessibleName(label);
    setToolTip(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(32, 32);
}

void FloatingCircleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(underMouse() ? OrvaneColor::fillHover() : OrvaneColor::background());
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const QPixmap glyph = OrvaneSymbols::icon(m_symbol, OrvaneColor::textPrimary(), 14).pixmap(14, 14);
    painter.drawPixmap(QRect(9, 9, 14, 14), glyph);
}

StepTopBar::StepTopBar(const OnboardingStep& step, bool isRoot, std::function<void()> action, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 24, 8);
    row->setSpacing(16);
    m_button = isRoot
                   ? new FloatingCircleButton(QStringLiteral("xmark"), QStringLiteral("Close"), this)
                   : new FloatingCircleButton(QStringLiteral("chevron.left"), QStringLiteral("Back"), this);
    m_button->setObjectName(isRoot ? QStringLiteral("OnboardingClose") : QStringLiteral("OnboardingBack"));
    connect(m_button, &QAbstractButton::clicked, this, [action] { action(); });
    m_progress = new ProgressLine(this);
    m_progress->setStep(step);
    row->addWidget(m_button);
    row->addWidget(m_progress, 1);
}

// ---- titles and buttons ----

QuestionTitle::QuestionTitle(const QString& question, const QString& help, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* title = new QLabel(question, this);
    title->setObjectName(QStringLiteral("QuestionTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(OrvaneFont::title(QFont::DemiBold));
    title->setStyleSheet(colorRule(OrvaneColor::textPrimary()));
    m_help = new QLabel(this);
    m_help->setObjectName(QStringLiteral("QuestionHelp"));
    m_help->setTextFormat(Qt::PlainText);
    m_help->setWordWrap(true);
    m_help->setFont(OrvaneFont::callout());
    m_help->setStyleSheet(colorRule(OrvaneColor::textSecondary()));
    column->addWidget(title);
    column->addWidget(m_help);
    setHelp(help);
}

void QuestionTitle::setHelp(const QString& help) {
    m_help->setText(help);
    m_help->setVisible(!help.isEmpty());
}

PrimaryActionButton::PrimaryActionButton(const QString& title, QWidget* parent)
    : QPushButton(parent)
    , m_title(title) {
    setObjectName(QStringLiteral("PrimaryAction"));
    setMinimumHeight(44);
    setCursor(Qt::PointingHandCursor);
    restyle();
}

void PrimaryActionButton::setBusy(bool busy) {
    m_busy = busy;
    restyle();
}

void PrimaryActionButton::setTitle(const QString& title) {
    m_title = title;
    restyle();
}

void PrimaryActionButton::restyle() {
    setText(m_busy ? QStringLiteral("Working\u2026") : m_title);
    setAccessibleName(m_title);
    // A busy button refuses presses without looking disabled.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_busy);
    setFocusPolicy(m_busy ? Qt::NoFocus : Qt::StrongFocus);
    setFont(OrvaneFont::body(QFont::Medium));
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 22px;"
                                 " padding: 0 20px; }"
                                 "QPushButton:disabled { background: %3; }")
                      .arg(styleColor(OrvaneColor::textStrong()), styleColor(OrvaneColor::background()),
                           styleColor(OrvaneColor::borderStrong())));
}

SecondaryActionButton::SecondaryActionButton(const QString& title, QWidget* parent)
    : QPushButton(title, parent) {
    setMinimumHeight(40);
    setCursor(Qt::PointingHandCursor);
    setFont(OrvaneFont::body(QFont::Medium));
    setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                 " border-radius: 20px; padding: 0 16px; }"
                                 "QPushButton:disabled { color: %3; }")
                      .arg(styleColor(OrvaneColor::textPrimary()), styleColor(OrvaneColor::borderStrong()),
                           styleColor(OrvaneColor::textTertiary())));
}

void styleHeroField(QLineEdit* field, bool invalid) {
    field->setFont(OrvaneFont::font(OrvaneFont::Style::title, QFont::Normal));
    field->setMinimumHeight(44);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; border: none;"
                                        " border-bottom: %2px solid %3; padding: 4px 0; }"
                                        "QLineEdit:focus { border-bottom: 2px solid %4; }")
                             .arg(styleColor(OrvaneColor::textPrimary()),
                                  invalid ? QStringLiteral("2") : QStringLiteral("1"),
                                  styleColor(invalid ? OrvaneColor::bad() : OrvaneColor::borderStrong()),
                                  styleColor(invalid ? OrvaneColor::bad() : OrvaneColor::textStrong())));
}

QWidget* labeledField(const QString& label, QWidget* field, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* caption = new QLabel(label, box);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(OrvaneFont::subheadline(QFont::Medium));
    caption->setStyleSheet(colorRule(OrvaneColor::textSecondary()));
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    field->setAccessibleName(label);
    return box;
}

InlineNoticeView::InlineNoticeView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("InlineNotice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    m_text = new QLabel(this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(OrvaneFont::callout());
    m_action = new QPushButton(this);
    m_action->setFlat(true);
    m_action->setCursor(Qt::PointingHandCursor);
    m_action->setFont(OrvaneFont::callout(QFont::DemiBold));
    row->addWidget(m_text, 1);
    row->addWidget(m_action, 0, Qt::AlignTop);
    connect(m_action, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run();
    });
    hide();
}

void InlineNoticeView::show(const QString& text, Tone tone, const QString& actionLabel,
                            std::function<void()> action) {
    const QColor color = tone == Tone::bad ? OrvaneColor::bad() : OrvaneColor::warn();
    m_text->setText(text);
    m_text->setStyleSheet(colorRule(color));
    QColor fill = color;
    fill.setAlphaF(0.08);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#InlineNotice { background: rgba(%1,%2,%3,%4); border-radius: 8px; }")
                      .arg(fill.red())
                      .arg(fill.green())
                      .arg(fill.blue())
                      .arg(fill.alphaF()));
    m_action->setText(actionLabel);
    m_action->setStyleSheet(colorRule(OrvaneColor::textPrimary()));
    m_action->setVisible(!actionLabel.isEmpty());
    m_run = std::move(action);
    QWidget::show();
}

// ---- option rows ----

namespace {
constexpr int markSize = 20;
constexpr int markSpacing = 14;
constexpr int rowMinimum = 52;
} // namespace

OptionRow::OptionRow(const QString& label, Style style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(OrvaneFont::body());
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OptionRow::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    const double target = selected ? 1 : 0;
    // A row first drawn, or reduced motion: the mark is as it is, without a spring.
    if (OnboardingMotion::reduced() || !isVisible()) {
        if (m_markAnimation)
            m_markAnimation->stop();
        m_mark = target;
        update();
        return;
    }
    if (!m_markAnimation) {
        m_markAnimation = new QVariantAnimation(this);
        m_markAnimation->setDuration(OnboardingMotion::springMs);
        QEasingCurve curve(QEasingCurve::Custom);
        curve.setCustomType(&OnboardingMotion::spring);
        m_markAnimation->setEasingCurve(curve);
        connect(m_markAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_mark = value.toDouble();
            update();
        });
    }
    m_markAnimation->stop();
    m_markAnimation->setStartValue(m_mark);
    m_markAnimation->setEndValue(target);
    m_markAnimation->start();
}

QSize OptionRow::sizeHint() const {
    return {320, heightForWidth(320)};
}

QSize OptionRow::minimumSizeHint() const {
    return {markSize + markSpacing + 60, rowMinimum};
}

int OptionRow::heightForWidth(int width) const {
    const int textWidth = std::max(40, width - markSize - markSpacing);
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, textWidth, 10'000), Qt::TextWordWrap | Qt::AlignLeft, text());
    return std::max(rowMinimum, bounds.height() + 24);
}

void OptionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(OrvaneColor::fillHover());
        painter.drawRoundedRect(rect(), 6, 6);
    }
    const QRectF mark(0.5, (height() - markSize) / 2.0 + 0.5, markSize - 1, markSize - 1);
    QPainterPath shape;
    if (m_style == Style::single)
        shape.addEllipse(mark);
    else
        shape.addRoundedRect(mark, 5, 5);
    // The outline and fill change colour with the spring; the check grows in from nothing.
    const double amount = std::clamp(m_mark, 0.0, 1.0);
    const auto mix = [amount](const QColor& from, const QColor& to) {
        return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                                from.greenF() + (to.greenF() - from.greenF()) * amount,
                                from.blueF() + (to.blueF() - from.blueF()) * amount,
                                from.alphaF() + (to.alphaF() - from.alphaF()) * amount);
    };
    QColor clear = OrvaneColor::textStrong();
    clear.setAlphaF(0);
    painter.setPen(QPen(mix(OrvaneColor::borderStrong(), OrvaneColor::textStrong()), 1));
    painter.setBrush(mix(clear, OrvaneColor::textStrong()));
    painter.drawPath(shape);
    if (m_mark > 0) {
        painter.save();
        painter.translate(mark.center());
        painter.scale(m_mark, m_mark);
        painter.translate(-mark.center());
        painter.setOpacity(amount);
        QPen check(OrvaneColor::background(), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(check);
        const QPointF o = mark.topLeft();
        QPainterPath tick;
        tick.moveTo(o + QPointF(5.5, 10));
        tick.lineTo(o + QPointF(8.5, 13));
        tick.lineTo(o + QPointF(14, 6.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
        painter.restore();
    }
    painter.setPen(OrvaneColor::textPrimary());
    const QRect textRect(markSize + markSpacing, 0, width() - markSize - markSpacing, height());
    painter.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
}

OtherField::OtherField(const QString& placeholder, QWidget* parent)
    : QLineEdit(parent) {
    setPlaceholderText(placeholder);
    setAccessibleName(placeholder);
    styleHeroField(this, false);
    setFont(OrvaneFont::body());
    // Cut to the limit on every edit, counting the characters a person sees.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (graphemeCount(text) > OnboardingValidation::otherLimit) {
            const int cursor = cursorPosition();
            setText(graphemePrefix(text, OnboardingValidation::otherLimit));
            setCursorPosition(std::min<int>(cursor, static_cast<int>(this->text().size())));
        }
        Q_EMIT answerEdited(this->text());
    });
}

OptionList::OptionList(QList<Item> items, OptionRow::Style style, int firstIndex, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0) {
            auto* divider = new QWidget(this);
            divider->setFixedHeight(1);
            divider->setAttribute(Qt::WA_StyledBackground, true);
            divider->setStyleSheet(
                QStringLiteral("background: %1;").arg(styleColor(OrvaneColor::hairline())));
            column->addWidget(divider);
        }
        auto* row = new OptionRow(items[i].label, style, this);
        row->setObjectName(QStringLiteral("Option%1").arg(i));
        connect(row, &QAbstractButton::clicked, this, [this, i] { Q_EMIT pressed(i); });
        column->addWidget(row);
        m_rows.append(row);
        OnboardingMotion::enter(row, std::min(firstIndex + i, 10) * 32, OnboardingMotion::rowRise);
        if (items[i].openEnded) {
            m_openEnded = i;
            m_other = new OtherField(QString(), this);
            m_other->setContentsMargins(markSize + markSpacing, 0, 0, 8);
            m_other->hide();
            column->addWidget(m_other);
        }
    }
}

void OptionList::setOther(const QString& placeholder, std::function<void(const QString&)> edited,
                          std::function<void()> submitted) {
    if (!m_other)
        return;
    m_other->setPlaceholderText(placeholder);
    m_other->setAccessibleName(placeholder);
    connect(m_other, &OtherField::answerEdited, this, [edited](const QString& text) { edited(text); });
    if (submitted)
        connect(m_other, &QLineEdit::returnPressed, this, [submitted] { submitted(); });
}

void OptionList::setSelection(const QList<bool>& selected, const QString& otherText) {
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(selected.value(i));
    if (!m_other)
        return;
    const bool open = selected.value(m_openEnded) && !m_other->placeholderText().isEmpty();
    if (m_other->text() != otherText)
        m_other->setText(otherText);
    styleHeroField(m_other, graphemeCount(otherText) > OnboardingValidation::otherLimit);
    m_other->setFont(OrvaneFont::body());
    m_other->setVisible(open);
}

} // namespace orvane
