#pragma once
// "Desktop options": what Mivo does with the desktop's own services, opened
// from the advanced options dialog. Its choices live in their own file, so
// the dialog takes effect at OK and never waits for the settings' save.

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

#include "desktop/DesktopOptionsStore.h"

namespace mivo {

class DesktopOptionsDialog : public QDialog {
    Q_OBJECT

public:
    DesktopOptionsDialog(DesktopOptionsStore& options, QWidget* parent);

    void accept() override;

private:
    DesktopOptionsStore& m_options;
    QVBoxLayout m_layout{this};
    QCheckBox m_notifications;
    QCheckBox m_passwordsInKeyring;
    QDialogButtonBox m_buttons{QDialogButtonBox::Ok | QDialogButtonBox::Cancel};
};

}  // namespace mivo
