#pragma once

class QLineEdit;

namespace orvane {

// The large underlined look of the onboarding text fields.
void styleHeroField(QLineEdit* field, bool invalid);

} // namespace orvane
