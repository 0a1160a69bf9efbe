// Draws the program's two pictures and writes them as JPEG files:
//   stripes.jpg  139 x 238, light grey with fine vertical stripes (dialog backgrounds)
//   logo.jpg      60 x 30, the maker's logo: a strip of tiles in the board's colours
//   logo@2x.jpg  120 x 60, the same logo for screens at twice the density
// Usage: makepictures <folder>   (`make pictures` writes into resources/)

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct Rgb
{
    unsigned char r, g, b;
};

struct Canvas
{
    int width, height;
    std::vector<Rgb> pixels;

    Canvas(int w, int h, Rgb fill) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

    void fill(int x, int y, int w, int h, Rgb colour)
    {
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col)
                pixels[std::size_t(row) * width + col] = colour;
    }
};

bool isGrey(const Canvas &canvas)
{
    for (const Rgb &p : canvas.pixels)
        if (p.r != p.g || p.g != p.b)
            return false;
    return true;
}

// A picture without colour is stored as a one-channel grey JPEG. libjpeg's own
// error handler prints the message and ends the program, which is all a tool
// like this one needs.
bool writeJpeg(const Canvas &canvas, const std::string &path, int quality)
{
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out) {
        std::perror(path.c_str());
        return false;
    }
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = JDIMENSION(canvas.width);
    cinfo.image_height = JDIMENSION(canvas.height);
    const bool grey = isGrey(canvas);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Full-resolution colour, so that one-pixel edges between colours stay clean.
    cinfo.comp_info[0].h_samp_factor = 1;
    cinfo.comp_info[0].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> line;
    while (cinfo.next_scanline < cinfo.image_height) {
        const Rgb *src = &canvas.pixels[std::size_t(cinfo.next_scanline) * canvas.width];
        line.clear();
        for (int x = 0; x < canvas.width; ++x) {
            if (grey) {
                line.push_back(src[x].r);
            } else {
                line.insert(line.end(), {src[x].r, src[x].g, src[x].b});
            }
        }
        JSAMPROW row = line.data();
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const bool ok = std::fflush(out) == 0 && !std::ferror(out);
    if (std::fclose(out) != 0 || !ok) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

// Two light columns and a slightly darker one: soft stripes that stay even when
// the dialogs stretch the picture to about 1.8 times its width.
Canvas stripes()
{
    Canvas canvas(139, 238, Rgb{238, 238, 238});
    for (int x = 2; x < canvas.width; x += 3)
        canvas.fill(x, 0, 1, canvas.height, Rgb{214, 214, 214});
    return canvas;
}

// A raised tile as the board draws one: light top and left edges, dark bottom
// and right edges, `edge` pixels wide.
void tile(Canvas &canvas, int x, int y, int size, int edge, Rgb face)
{
    canvas.fill(x, y, size, size, face);
    canvas.fill(x, y, size, edge, Rgb{255, 255, 255});
    canvas.fill(x, y, edge, size, Rgb{255, 255, 255});
    canvas.fill(x, y + size - edge, size, edge, Rgb{96, 96, 96});
    canvas.fill(x + size - edge, y, edge, size, Rgb{96, 96, 96});
}

// Two rows of four tiles in the board's colours, one place left free as on the
// board: a sliding puzzle in miniature. `scale` 2 draws it at twice the size,
// every edge as sharp.
Canvas logo(int scale)
{
    const Rgb lime{0, 255, 0}, yellow{255, 255, 0}, aqua{0, 255, 255}, fuchsia{255, 0, 255};
    const Rgb rows[2][4] = {{lime, yellow, aqua, fuchsia}, {fuchsia, aqua, yellow, lime}};
    Canvas canvas(60 * scale, 30 * scale, Rgb{64, 64, 64});
    const int size = 14 * scale, step = 15 * scale, left = 1 * scale, top = 0;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col) {
            const int x = left + col * step, y = top + row * step;
            if (row < 1 || col < 3) // the last place is left free
                tile(canvas, x, y, size, scale, rows[row][col]);
        }
    return canvas;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = writeJpeg(stripes(), folder + "/stripes.jpg", 90)
                    && writeJpeg(logo(1), folder + "/logo.jpg", 95)
                    && writeJpeg(logo(2), folder + "/logo@2x.jpg", 95);
    return ok ? 0 : 1;
}
