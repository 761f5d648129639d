#include "onboarding/views/SentenceHeaderView.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "onboarding/views/OnboardingMotion.h"

#include <algorithm>
#include <QVariantAnimation>

namespace orvane {

SentenceHeaderView::SentenceHeaderView(OnboardingModel* model, QWidget* parent)
    : QLabel(parent)
    , m_model(model) {
    setObjectName(QStringLiteral("SentenceHeader"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(false);
    // The blanks' links stay inside the header: they choose a question, nothing else.
    connect(this, &QLabel::linkActivated, this, [this](const QString& link) {
        const QString prefix = QStringLiteral("orvane-onboarding://");
        if (!m_model || !link.startsWith(prefix))
            return;
        const std::optional<SentenceBlank> blank = sentenceBlankFromWire(link.mid(prefix.size()));
        if (blank && *blank != SentenceBlank::email && order(*blank) <= order(m_model->reachedBlank()))
            m_model->goToQuestion(static_cast<OnboardingQuestion>(order(*blank)));
    });
    // Arriving at the furthest blank reached: its part of the sentence comes in once. Going back
    // to an earlier answer shows the whole sentence at once.
    if (m_model && !OnboardingMotion::reduced()) {
        const std::optional<SentenceBlank> current = m_model->currentBlank();
        if (current && *current == m_model->reachedBlank()) {
            m_fading = current;
            m_progress = 0;
        }
    }
    render();
}

void SentenceHeaderView::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    if (m_arrived)
        return;
    m_arrived = true;
    if (!m_fading)
        return;
    auto* fade = new QVariantAnimation(this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(340);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        render();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

QString SentenceHeaderView::linkFor(SentenceBlank blank) {
    return QStringLiteral("orvane-onboarding://") + toWire(blank);
}

QFont SentenceHeaderView::sentenceFont(int blanks) {
    if (blanks < longBlanks)
        return OrvaneFont::font(OrvaneFont::Style::title, QFont::Normal);
    // The second title size (17 against a body of 13), kept here rather than among the shared
    // text styles since only the sentence uses it.
    QFont font = OrvaneFont::font(OrvaneFont::Style::body, QFont::Normal);
    font.setPointSizeF(font.pointSizeF() * 17.0 / 13.0);
    return font;
}

namespace {

// Where a phrase may break: an address before its "@" and dots, a range never at its dash.
QString breakControlled(SentenceBlank blank, QString phrase) {
    const QChar zeroWidthSpace(0x200B);
    const QChar wordJoiner(0x2060);
    if (blank == SentenceBlank::email) {
        phrase.replace(QLatin1Char('@'), QString(zeroWidthSpace) + QLatin1Char('@'));
        phrase.replace(QLatin1Char('.'), QString(zeroWidthSpace) + QLatin1Char('.'));
    } else {
        phrase.replace(QChar(0x2013), QString(wordJoiner) + QChar(0x2013) + wordJoiner);
    }
    return phrase;
}

} // namespace

void SentenceHeaderView::render() {
    if (!m_model)
        return;
    const SentencePhrases phrases = m_model->sentence();
    const std::optional<SentenceBlank> current = m_model->currentBlank();
    SentenceBlank through = m_model->reachedBlank();
    if (current && order(*current) > order(through))
        through = *current;
    const QList<SentenceRun> runs = phrases.runs(through);
    const auto blanks = std::count_if(
        runs.begin(), runs.end(), [](const SentenceRun& run) { return run.kind != SentenceRun::Kind::text; });
    setFont(sentenceFont(int(blanks)));
    QString html;
    // Read aloud without the joiners and breaks that only steer the wrapping.
    QString spoken;
    // From the fading blank on (the text that introduces it included), every run is drawn at
    // the fade's strength.
    int blanksAdded = 0;
    double opacity = 1;
    const auto tinted = [&opacity](QColor color) {
        color.setAlphaF(color.alphaF() * opacity);
        return styleColor(color);
    };
    const auto underline = [&tinted] {
        return QStringLiteral("text-decoration:underline;text-decoration-color:%1")
            .arg(tinted(OrvaneColor::borderStrong()));
    };
    for (const SentenceRun& run : runs) {
        opacity = m_fading && blanksAdded >= order(*m_fading) ? m_progress : 1.0;
        if (run.kind != SentenceRun::Kind::text)
            ++blanksAdded;
        spoken += run.kind == SentenceRun::Kind::empty ? placeholder(*run.blank) : run.text;
        switch (run.kind) {
        case SentenceRun::Kind::text: {
            // The closing period never goes to a line of its own.
            const QString text =
                run.text == QLatin1String(".") ? QString(QChar(0x2060)) + run.text : run.text;
            html += QStringLiteral("<span style=\"color:%1\">%2</span>")
                        .arg(tinted(OrvaneColor::textSecondary()), text.toHtmlEscaped());
            break;
        }
        case SentenceRun::Kind::filled: {
            const bool isCurrent = run.blank == current;
            const bool linked = run.blank && *run.blank != SentenceBlank::email &&
                                order(*run.blank) <= order(m_model->reachedBlank()) && !isCurrent;
            const QString text = run.blank ? breakControlled(*run.blank, run.text) : run.text;
            const QString style = QStringLiteral("color:%1;font-weight:600;%2")
                                      .arg(tinted(OrvaneColor::textPrimary()),
                                           isCurrent ? underline() : QStringLiteral("text-decoration:none"));
            if (linked)
                html += QStringLiteral("<a href=\"%1\" style=\"%2\">%3</a>")
                            .arg(linkFor(*run.blank), style, text.toHtmlEscaped());
            else
                html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text.toHtmlEscaped());
            break;
        }
        case SentenceRun::Kind::empty: {
            // The blank being answered stands out; later ones stay quiet until reached.
            const QString style =
                run.blank == current
                    ? QStringLiteral("color:%1;font-weight:500;%2")
                          .arg(tinted(OrvaneColor::textStrong()), underline())
                    : QStringLiteral("color:%1;font-weight:400").arg(tinted(OrvaneColor::textTertiary()));
            html += QStringLiteral("<span style=\"%1\">%2</span>")
                        .arg(style, placeholder(*run.blank).toHtmlEscaped());
            break;
        }
        }
    }
    setText(html);
    setAccessibleName(spoken);
}

} // namespace orvane
