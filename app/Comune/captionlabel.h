#pragma once

#include <QLabel>

// A label whose caption may hold carriage return + line feed pairs: they are shown as line
// breaks, and caption() gives the text back exactly as it was set.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

private:
    QString m_caption;
};
