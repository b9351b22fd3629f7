// The HUS stream written from its description: a block is its symbol count, the code-length
// code, the literal/length code lengths in that code, the position code, then the symbols.
#include "tests/tools/hus_compress.h"

#include <algorithm>
#include <queue>

namespace tarnix::test::hus {

namespace {

constexpr int kWindow = 1024;
constexpr int kMinCopy = 3;
constexpr int kMaxCopy = 256;
constexpr int kLiteralCount = 511;
constexpr int kStreamEnd = 510;
constexpr int kLengthCodeCount = 19;
constexpr int kDistanceCount = 15;
constexpr int kLongestCode = 16;
constexpr std::size_t kBlockSymbols = 65535;

// Bits written most significant first.
class MsbWriter {
public:
    void put(int n, std::uint32_t value) {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = static_cast<std::uint8_t>((acc_ << 1) | ((value >> i) & 1u));
            if (++used_ == 8) {
                bytes_.push_back(acc_);
                acc_ = 0;
                used_ = 0;
            }
        }
    }
    std::vector<std::uint8_t> finish() {
        if (used_ > 0) {
            bytes_.push_back(static_cast<std::uint8_t>(acc_ << (8 - used_)));
            used_ = 0;
        }
        return std::move(bytes_);
    }

private:
    std::vector<std::uint8_t> bytes_;
    std::uint8_t acc_ = 0;
    int used_ = 0;
};

// A literal (symbol below 256) or a copy: symbol 253 + length, and how far back less one.
struct Token {
    int symbol;
    int back;
};

std::vector<Token> parse(const std::uint8_t* data, std::size_t size) {
    std::vector<Token> tokens;
    constexpr int kHashSize = 1 << 13;
    std::vector<int> head(kHashSize, -1);
    std::vector<int> chain(size, -1);
    const auto hash_at = [&](std::size_t i) {
        return ((data[i] << 6) ^ (data[i + 1] << 3) ^ data[i + 2]) & (kHashSize - 1);
    };
    const auto remember = [&](std::size_t i) {
        if (i + 2 < size) {
            const int h = hash_at(i);
            chain[i] = head[h];
            head[h] = static_cast<int>(i);
        }
    };
    std::size_t i = 0;
    while (i < size) {
        int best = 0;
        int best_back = 0;
        if (i + kMinCopy <= size) {
            const int limit = static_cast<int>(std::min<std::size_t>(kMaxCopy, size - i));
            int tries = 256;
            for (int p = head[hash_at(i)]; p >= 0 && tries-- > 0; p = chain[p]) {
                const int back = static_cast<int>(i) - p;
                if (back > kWindow) {
                    break;
                }
                int n = 0;
                while (n < limit && data[p + n] == data[i + n]) {
                    ++n;
                }
                if (n > best) {
                    best = n;
                    best_back = back - 1;
                    if (n == limit) {
                        break;
                    }
                }
            }
        }
        if (best >= kMinCopy) {
            tokens.push_back({253 + best, best_back});
            for (int k = 0; k < best; ++k) {
                remember(i + k);
            }
            i += best;
        } else {
            tokens.push_back({data[i], 0});
            remember(i);
            ++i;
        }
    }
    return tokens;
}

// Huffman code lengths of the used symbols, none longer than kLongestCode; a lone symbol gets
// length 0 (the format's one-symbol form).
std::vector<int> code_lengths(std::vector<long> freq) {
    const std::size_t n = freq.size();
    std::vector<int> lengths(n, 0);
    for (;;) {
        struct Node {
            long weight;
            int left, right;
        };
        std::vector<Node> nodes;
        using Item = std::pair<long, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        for (std::size_t s = 0; s < n; ++s) {
            if (freq[s] > 0) {
                nodes.push_back({freq[s], -1, static_cast<int>(s)});
                queue.push({freq[s], static_cast<int>(nodes.size() - 1)});
            }
        }
        if (nodes.size() < 2) {
            return lengths;
        }
        while (queue.size() > 1) {
            const Item a = queue.top();
            queue.pop();
            const Item b = queue.top();
            queue.pop();
            nodes.push_back({a.first + b.first, a.second, b.second});
            queue.push({a.first + b.first, static_cast<int>(nodes.size() - 1)});
        }
        int deepest = 0;
        std::vector<std::pair<int, int>> stack = {{queue.top().second, 0}};
        while (!stack.empty()) {
            const auto [at, depth] = stack.back();
            stack.pop_back();
            if (nodes[at].left < 0) {
                lengths[nodes[at].right] = depth;
                deepest = std::max(deepest, depth);
            } else {
                stack.push_back({nodes[at].left, depth + 1});
                stack.push_back({nodes[at].right, depth + 1});
            }
        }
        if (deepest <= kLongestCode) {
            return lengths;
        }
        // Too deep: flatten the weights and build again.
        for (long& f : freq) {
            f = f > 0 ? (f >> 1) | 1 : 0;
        }
    }
}

// Canonical codes: shorter codes first, symbols of one length in order.
std::vector<std::uint32_t> canonical_codes(const std::vector<int>& lengths) {
    int count[kLongestCode + 1] = {};
    for (const int len : lengths) {
        ++count[len];
    }
    count[0] = 0;
    std::uint32_t next[kLongestCode + 2] = {};
    std::uint32_t code = 0;
    for (int len = 1; len <= kLongestCode; ++len) {
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (lengths[s] > 0) {
            codes[s] = next[lengths[s]]++;
        }
    }
    return codes;
}

int lone_symbol(const std::vector<long>& freq) {
    for (std::size_t s = 0; s < freq.size(); ++s) {
        if (freq[s] > 0) {
            return static_cast<int>(s);
        }
    }
    return 0;
}

int used_count(const std::vector<int>& lengths) {
    int n = static_cast<int>(lengths.size());
    while (n > 0 && lengths[n - 1] == 0) {
        --n;
    }
    return n;
}

void put_length(MsbWriter& out, int len) {
    if (len < 7) {
        out.put(3, static_cast<std::uint32_t>(len));
        return;
    }
    out.put(3, 7);
    for (int k = 7; k < len; ++k) {
        out.put(1, 1);
    }
    out.put(1, 0);
}

// A small code's lengths with their 5-bit count; after `special` lengths a 2-bit count of zeros.
void put_small_code(MsbWriter& out, const std::vector<long>& freq, const std::vector<int>& lengths,
                    int special) {
    const int n = used_count(lengths);
    if (n == 0) {
        out.put(5, 0);
        out.put(5, static_cast<std::uint32_t>(lone_symbol(freq)));
        return;
    }
    out.put(5, static_cast<std::uint32_t>(n));
    int i = 0;
    while (i < n) {
        put_length(out, lengths[i++]);
        if (i == special) {
            int zeros = 0;
            while (zeros < 3 && i < n && lengths[i] == 0) {
                ++zeros;
                ++i;
            }
            out.put(2, static_cast<std::uint32_t>(zeros));
        }
    }
}

struct LengthToken {
    int symbol;
    int bits;
    std::uint32_t extra;
};

// The literal lengths as code-length symbols: 0 one zero, 1 a run of 3-18, 2 a run of 20-531,
// 3-18 a length of 1-16.
std::vector<LengthToken> length_tokens(const std::vector<int>& lengths, int n) {
    std::vector<LengthToken> out;
    int i = 0;
    while (i < n) {
        if (lengths[i] != 0) {
            out.push_back({lengths[i] + 2, 0, 0});
            ++i;
            continue;
        }
        int run = 0;
        while (i + run < n && lengths[i + run] == 0) {
            ++run;
        }
        i += run;
        if (run <= 2) {
            for (int k = 0; k < run; ++k) {
                out.push_back({0, 0, 0});
            }
        } else if (run <= 18) {
            out.push_back({1, 4, static_cast<std::uint32_t>(run - 3)});
        } else if (run == 19) {
            out.push_back({0, 0, 0});
            out.push_back({1, 4, 15});
        } else {
            out.push_back({2, 9, static_cast<std::uint32_t>(run - 20)});
        }
    }
    return out;
}

int distance_symbol(int back) {
    int j = 0;
    while (back >> j) {
        ++j;
    }
    return j;
}

void put_block(MsbWriter& out, const std::vector<Token>& tokens, std::size_t from, std::size_t to,
               bool last) {
    std::vector<long> lit_freq(kLiteralCount, 0);
    std::vector<long> pos_freq(kDistanceCount, 0);
    for (std::size_t t = from; t < to; ++t) {
        ++lit_freq[tokens[t].symbol];
        if (tokens[t].symbol > 255) {
            ++pos_freq[distance_symbol(tokens[t].back)];
        }
    }
    if (last) {
        ++lit_freq[kStreamEnd];
    }
    const std::vector<int> lit_lengths = code_lengths(lit_freq);
    const std::vector<int> pos_lengths = code_lengths(pos_freq);
    out.put(16, static_cast<std::uint32_t>(to - from + (last ? 1 : 0)));
    const int lit_n = used_count(lit_lengths);
    const std::vector<LengthToken> lt = length_tokens(lit_lengths, lit_n);
    std::vector<long> cl_freq(kLengthCodeCount, 0);
    for (const LengthToken& t : lt) {
        ++cl_freq[t.symbol];
    }
    const std::vector<int> cl_lengths = code_lengths(cl_freq);
    const std::vector<std::uint32_t> cl_codes = canonical_codes(cl_lengths);
    if (lit_n == 0) {
        // One symbol in the block: no code-length code, the literal table all of it.
        out.put(5, 0);
        out.put(5, 0);
        out.put(9, 0);
        out.put(9, static_cast<std::uint32_t>(lone_symbol(lit_freq)));
    } else {
        put_small_code(out, cl_freq, cl_lengths, 3);
        out.put(9, static_cast<std::uint32_t>(lit_n));
        for (const LengthToken& t : lt) {
            out.put(cl_lengths[t.symbol], cl_codes[t.symbol]);
            out.put(t.bits, t.extra);
        }
    }
    put_small_code(out, pos_freq, pos_lengths, -1);
    const std::vector<std::uint32_t> lit_codes = canonical_codes(lit_lengths);
    const std::vector<std::uint32_t> pos_codes = canonical_codes(pos_lengths);
    for (std::size_t t = from; t < to; ++t) {
        const Token& token = tokens[t];
        out.put(lit_lengths[token.symbol], lit_codes[token.symbol]);
        if (token.symbol > 255) {
            const int j = distance_symbol(token.back);
            out.put(pos_lengths[j], pos_codes[j]);
            if (j > 1) {
                out.put(j - 1, static_cast<std::uint32_t>(token.back - (1 << (j - 1))));
            }
        }
    }
    if (last) {
        out.put(lit_lengths[kStreamEnd], lit_codes[kStreamEnd]);
    }
}

}  // namespace

std::vector<std::uint8_t> compress(const std::uint8_t* data, std::size_t size) {
    const std::vector<Token> tokens = parse(data, size);
    MsbWriter out;
    // The end symbol counts in the last block.
    std::size_t from = 0;
    while (tokens.size() - from >= kBlockSymbols) {
        put_block(out, tokens, from, from + kBlockSymbols, false);
        from += kBlockSymbols;
    }
    put_block(out, tokens, from, tokens.size(), true);
    return out.finish();
}

std::vector<std::uint8_t> compress(const std::vector<std::uint8_t>& data) {
    return compress(data.data(), data.size());
}

}  // namespace tarnix::test::hus
