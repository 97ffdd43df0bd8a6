#pragma once
// The main window's file list: a list widget that paints a hint (gray, centred) while it is
// empty, telling that files and folders can be dropped on it.
#include <QListWidget>
#include <QString>

namespace morvane {

class FileListWidget : public QListWidget {
public:
    explicit FileListWidget(QWidget* parent);

    void SetHint(const QString& hint);
    const QString& Hint() const { return hint_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString hint_;
};

}  // namespace morvane
