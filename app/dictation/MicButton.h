#pragma once

#include <QPointer>
#include <QToolButton>

#include "app/dictation/DictationModel.h"

#include <functional>
#include <optional>

namespace orvane {

// Starts dictation into one text target and hands the finished transcript to its owner. Any
// text view can hold one: without a diameter it is a labelled "Dictate" button (the holder may
// show it icon-only), with one a round icon of that size. Disabled while any dictation is open.
class MicButton : public QToolButton {
    Q_OBJECT
public:
    MicButton(DictationModel* model, DictationTarget target, DictationHost host, std::optional<int> diameter,
              std::function<void(const QString&)> onTranscript, QWidget* parent = nullptr);

    void startDictation();

private:
    QPointer<DictationModel> m_model;
    DictationTarget m_target;
    DictationHost m_host;
    std::function<void(const QString&)> m_onTranscript;
};

} // namespace orvane
