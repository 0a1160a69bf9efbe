// Writes the pixels of the window icon's PNG pictures as a C++ header,
// resources/iconpixels.h (the build's target iconpixels): the program then sets
// its icon without decoding a PNG at start, which spares it the image reader, the
// PNG decoder and their memory.
// Usage: embedicon <output.h> <name> <picture.png> [<name> <picture.png>...]
// Each picture becomes `name` (its pixels, 0xAARRGGBB, row by row), `nameWidth`
// and `nameHeight`.

#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: embedicon <output.h> <name> <picture.png> [<name> <picture.png>...]\n");
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "// Made by embedicon from the icon's PNG pictures (the build's target\n"
                      "// iconpixels): do not edit.\n"
                      "#pragma once\n\n#include <cstdint>\n");
    for (int arg = 2; arg < argc; arg += 2) {
        const char *name = argv[arg];
        // The same reader that would decode it at run time, so the pixels are the same.
        QImageReader reader(QString::fromLocal8Bit(argv[arg + 1]), "png");
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            std::fprintf(stderr, "embedicon: %s: %s\n", argv[arg + 1], qPrintable(reader.errorString()));
            std::fclose(out);
            std::remove(argv[1]);
            return 1;
        }
        std::fprintf(out, "\ninline constexpr int %sWidth = %d;\ninline constexpr int %sHeight = %d;\n", name,
                     image.width(), name, image.height());
        std::fprintf(out, "inline constexpr std::uint32_t %s[] = {", name);
        for (int y = 0; y < image.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                std::fprintf(out, "%s0x%08x,", x % 8 == 0 ? "\n    " : " ", row[x]);
        }
        std::fprintf(out, "\n};\n");
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
