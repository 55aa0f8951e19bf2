// Draws the desktop icon at build time: reads the drawing (packaging/icon.txt, one character a
// cell) and writes it as a PNG file for each size asked, each cell a square of pixels
// (nearest neighbour where a size is no multiple of the drawing's). Needs nothing but the
// compiler: the PNG's deflate stream is made here, with the fixed Huffman codes and runs of one
// byte, which is all a drawing of a few flat colours needs to come out small.
//
//   harkimus_icon DRAWING OUT_DIR SIZE...     (writes OUT_DIR/icon-SIZE.png for each SIZE)
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct Colour {
    char cell;
    std::array<std::uint8_t, 3> rgb;
};

// The game's palette for the three colours the drawing uses.
constexpr std::array<Colour, 3> kColours = {{
    {'.', {0x00, 0x00, 0x00}},  // black
    {'B', {0x00, 0x00, 0xaa}},  // blue
    {'G', {0x55, 0xff, 0x55}},  // light green
}};

[[noreturn]] void fail(const std::string& why) {
    std::cerr << "harkimus_icon: " << why << '\n';
    std::exit(1);
}

// The drawing's rows, each cell already its palette index; it must be square.
std::vector<Bytes> read_drawing(const char* file) {
    std::ifstream in(file);
    if (!in) fail(std::string(file) + ": cannot be read");
    std::vector<Bytes> rows;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        Bytes row;
        for (char c : line) {
            std::size_t index = 0;
            while (index < kColours.size() && kColours[index].cell != c) ++index;
            if (index == kColours.size())
                fail(std::string(file) + ": '" + c + "' is no colour of the drawing's");
            row.push_back(static_cast<std::uint8_t>(index));
        }
        rows.push_back(row);
    }
    if (rows.empty()) fail(std::string(file) + ": no drawing");
    for (const Bytes& row : rows)
        if (row.size() != rows.size()) fail(std::string(file) + ": the drawing is not square");
    return rows;
}

// Bits in the order deflate packs them: from the least significant bit of each byte.
class BitWriter {
  public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void bits(std::uint32_t value, int count) {
        pending_ |= value << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(pending_));
            pending_ >>= 8;
            filled_ -= 8;
        }
    }
    // A Huffman code goes most significant bit first.
    void code(std::uint32_t value, int count) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < count; ++i) reversed = reversed << 1 | (value >> i & 1);
        bits(reversed, count);
    }
    void flush() {
        if (filled_ > 0) out_.push_back(static_cast<std::uint8_t>(pending_));
        pending_ = 0;
        filled_ = 0;
    }

  private:
    Bytes& out_;
    std::uint32_t pending_ = 0;
    int filled_ = 0;
};

// A literal/length symbol in the fixed Huffman code (RFC 1951, 3.2.6).
void symbol(BitWriter& w, unsigned value) {
    if (value < 144)
        w.code(0x30 + value, 8);
    else if (value < 256)
        w.code(0x190 + value - 144, 9);
    else if (value < 280)
        w.code(value - 256, 7);
    else
        w.code(0xc0 + value - 280, 8);
}

// A copy of LENGTH (3 to 258) bytes from one byte back: the length's symbol and extra bits,
// then distance code 0 (a distance of 1), which has none.
void run_of(BitWriter& w, unsigned length) {
    static constexpr std::array<unsigned, 29> base = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                      15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                      67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::array<int, 29> extra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::size_t i = base.size() - 1;
    while (base[i] > length) --i;
    symbol(w, 257 + static_cast<unsigned>(i));
    w.bits(length - base[i], extra[i]);
    w.code(0, 5);
}

// DATA as a zlib stream: one final block of fixed codes, each run of a repeated byte a literal
// and copies of the byte before.
Bytes zlib_stream(const Bytes& data) {
    Bytes out = {0x78, 0x01};
    BitWriter w(out);
    w.bits(1, 1);  // the final block
    w.bits(1, 2);  // fixed Huffman codes
    for (std::size_t i = 0; i < data.size();) {
        symbol(w, data[i]);
        std::size_t end = i + 1;
        while (end < data.size() && data[end] == data[i]) ++end;
        std::size_t left = end - i - 1;
        for (; left >= 3; left -= std::min<std::size_t>(left, 258))
            run_of(w, static_cast<unsigned>(std::min<std::size_t>(left, 258)));
        for (; left > 0; --left) symbol(w, data[i]);
        i = end;
    }
    symbol(w, 256);  // the block's end
    w.flush();
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    const std::uint32_t adler = b << 16 | a;
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(adler >> shift & 0xff);
    return out;
}

std::uint32_t crc32(const Bytes& bytes) {
    std::uint32_t c = 0xffffffff;
    for (std::uint8_t byte : bytes) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffff;
}

void put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(value >> shift & 0xff);
}

void chunk(Bytes& png, std::string_view type, const Bytes& data) {
    put32(png, static_cast<std::uint32_t>(data.size()));
    Bytes typed(type.begin(), type.end());
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32(png, crc32(typed));
}

// The drawing at SIZE x SIZE pixels as an 8-bit palette PNG. Every row is filtered against the
// one above (filter 2, "up"), so that a row that repeats the one above is all zeros.
Bytes png_of(const std::vector<Bytes>& drawing, std::size_t size) {
    const std::size_t cells = drawing.size();
    Bytes rows;
    Bytes above(size, 0);
    for (std::size_t y = 0; y < size; ++y) {
        const Bytes& cell_row = drawing[y * cells / size];
        rows.push_back(2);
        for (std::size_t x = 0; x < size; ++x) {
            const std::uint8_t pixel = cell_row[x * cells / size];
            rows.push_back(static_cast<std::uint8_t>(pixel - above[x]));
            above[x] = pixel;
        }
    }
    Bytes header;
    put32(header, static_cast<std::uint32_t>(size));
    put32(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits a pixel, palette, no interlace
    Bytes palette;
    for (const Colour& colour : kColours)
        palette.insert(palette.end(), colour.rgb.begin(), colour.rgb.end());
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    chunk(png, "IHDR", header);
    chunk(png, "PLTE", palette);
    chunk(png, "IDAT", zlib_stream(rows));
    chunk(png, "IEND", {});
    return png;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: harkimus_icon DRAWING OUT_DIR SIZE...\n";
        return 2;
    }
    const std::vector<Bytes> drawing = read_drawing(argv[1]);
    for (int i = 3; i < argc; ++i) {
        const long size = std::strtol(argv[i], nullptr, 10);
        if (size < 1 || size > 4096) fail(std::string("not a size: ") + argv[i]);
        const Bytes png = png_of(drawing, static_cast<std::size_t>(size));
        const std::string file = std::string(argv[2]) + "/icon-" + argv[i] + ".png";
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()),
                  static_cast<std::streamsize>(png.size()));
        if (!out.flush()) fail(file + ": cannot be written");
    }
    return 0;
}
