/*
 * Makes a requested text colour readable on the background it is drawn on. Contrast comes from the
 * luminances of the two colours, and a colour that falls short is moved along its lightness.
 * coloraTesto attaches a filter object to the widget, which applies this at once and again at each
 * palette or style change, always starting from the requested colour, so adjustments never pile
 * up.
 */
#include "app/Comune/colori.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <cmath>

namespace {

double lineare(double c)
{
    // Turns an sRGB channel from 0 to 1 into linear light: 0.5 becomes about 0.214. Very dark
    // values use the straight part of the curve.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminanza(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return 0.2126 * lineare(rgb.redF()) + 0.7152 * lineare(rgb.greenF()) +
           0.0722 * lineare(rgb.blueF());
}

// Keeps one widget's text colours in step with the palette.
class ColoreTesto : public QObject
{
public:
    ColoreTesto(QWidget* widget, const QColor& colore)
        : QObject(widget), m_widget(widget), m_colore(colore)
    {
        widget->installEventFilter(this);
        applica();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && (event->type() == QEvent::PaletteChange ||
                                    event->type() == QEvent::ApplicationPaletteChange ||
                                    event->type() == QEvent::StyleChange))
            applica();
        return false;
    }

private:
    void applica()
    {
        // setPalette below sends the widget a PaletteChange, which comes back through eventFilter;
        // the flag stops that from recursing.
        if (m_applicando)
            return;
        m_applicando = true;
        // The palette the widget would have without these colours: the application's for its
        // kind of widget, which the platform's theme sets.
        const QPalette naturale = QApplication::palette(m_widget);
        const bool scura = paletteScura(naturale);
        // Only the text roles are set on the widget: the others keep following the palette.
        QPalette palette = naturale;
        // With the mask cleared no role counts as set by hand; each setColor below then marks just
        // its own.
        palette.setResolveMask(0);
        bool cambia = false;
        static const QPalette::ColorRole Coppie[][2] = {
            {QPalette::WindowText, QPalette::Window},
            {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button},
        };
        for (const QPalette::ColorGroup gruppo : {QPalette::Active, QPalette::Inactive}) {
            for (const auto& coppia : Coppie) {
                const QColor testo =
                    scura && m_colore == QColor(Qt::black)
                        ? naturale.color(gruppo, coppia[0])
                        : coloreLeggibile(m_colore, naturale.color(gruppo, coppia[1]));
                palette.setColor(gruppo, coppia[0], testo);
                // The palette is set only if some colour really differs, which spares needless
                // palette events.
                cambia = cambia || m_widget->palette().color(gruppo, coppia[0]) != testo;
            }
        }
        if (cambia)
            m_widget->setPalette(palette);
        m_applicando = false;
    }

    QWidget* m_widget;
    QColor m_colore;
    bool m_applicando = false;
};

} // namespace

double contrasto(const QColor& a, const QColor& b)
{
    const double la = luminanza(a);
    const double lb = luminanza(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor coloreLeggibile(const QColor& voluto, const QColor& sfondo, double minimo)
{
    if (contrasto(voluto, sfondo) >= minimo)
        return voluto;
    // Below this luminance a background shows white text better than black.
    const bool schiarisci = luminanza(sfondo) < 0.179;
    const QColor hsl = voluto.toHsl();
    const float tinta = hsl.hslHueF();
    const float saturazione = hsl.hslSaturationF();
    int luce = hsl.lightness();
    QColor colore = voluto;
    // Lightness moves one step of 255 at a time and stops at either end. Pure red on white has a
    // contrast of about 4.0, so it is darkened from 127 until it reaches 4.5. Hue and saturation
    // stay those of voluto, so rounding does not make them drift.
    while (contrasto(colore, sfondo) < minimo && luce > 0 && luce < 255) {
        luce += schiarisci ? 1 : -1;
        colore = QColor::fromHslF(tinta, saturazione, float(luce) / 255.0f).toRgb();
    }
    return colore;
}

bool paletteScura(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

void coloraTesto(QWidget* widget, const QColor& colore)
{
    // The widget is the parent and deletes the object with itself.
    new ColoreTesto(widget, colore);
}
