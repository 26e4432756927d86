#pragma once

#include <QLabel>

// A label whose caption may hold carriage return + line feed pairs: they are shown as line
// breaks, and caption() gives the text back exactly as it was set. The caption is plain text:
// an article name that looks like markup is shown as written.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CaptionLabel(QWidget* parent = nullptr) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
    }

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);

    // When set, a caption the label cannot show whole (at its size and font) is its tooltip too;
    // a caption that fits has none, so that the parent's tooltip shows.
    void setToolTipWhenCut(bool on);
    // The caption does not fit in the label as it is laid out now.
    bool cut() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateToolTip();

    QString m_caption;
    bool m_toolTipWhenCut = false;
};

// A tooltip's text that shows text as written. Tooltips take a text that looks like markup
// ("<b>Viti</b>", "Dadi &amp; bulloni") for rich text, so such a text comes back escaped, its
// line breaks and blanks kept; any other text comes back unchanged.
QString plainToolTip(const QString& text);
