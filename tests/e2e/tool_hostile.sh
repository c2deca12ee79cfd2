# ebook-tool against hostile files and places (sourced by tool_test.sh, which
# provides $tool, $carrier, $book, $work and check).

mkfifo "$work/fifo"
check "list of a FIFO is refused, not waited on (exit 66)" code_is 66 timeout 10 "$tool" list "$work/fifo"
check "list of /dev/zero is refused (exit 66)" code_is 66 timeout 10 "$tool" list /dev/zero
check "verify of a text file: not a book (exit 1)" bash -c \
  "out=\$('$tool' verify /etc/passwd 2>&1); [ \$? -eq 1 ] && grep -q 'not a book' <<<\"\$out\""
check "verify of the bare carrier: not a book" code_is 1 "$tool" verify "$carrier"

# Outputs: never written through a link, a FIFO stays a FIFO, a private book
# stays private.
printf 'keep' > "$work/victim"; ln -s "$work/victim" "$work/linked.book"
check "pack over a link replaces the link" "$tool" pack "$src/examples/sample-book" "$work/linked.book" --viewer "$carrier"
check "the link's target is untouched" bash -c "[ \"\$(cat '$work/victim')\" = keep ] && [ ! -L '$work/linked.book' ]"
check "pack onto a FIFO is refused" bash -c \
  "! timeout 10 '$tool' pack '$src/examples/sample-book' '$work/fifo' --viewer '$carrier' 2>/dev/null && [ -p '$work/fifo' ]"
install -m 0600 /dev/null "$work/private.book"
"$tool" pack "$src/examples/sample-book" "$work/private.book" --viewer "$carrier"
check "a private book stays private" test "$(stat -c %a "$work/private.book")" = 700
check "no temporary file is left beside the book" bash -c "[ -z \"\$(ls -A '$work' | grep '\.part\$')\" ]"

# Two packs to one output: each leaves a whole book.
races=0
for round in 1 2 3 4 5 6 7 8; do
  "$tool" pack "$src/examples/sample-book" "$work/race.book" --viewer "$carrier" & one=$!
  "$tool" pack "$src/examples/sample-book" "$work/race.book" --viewer "$carrier" & two=$!
  wait $one && wait $two && "$tool" verify "$work/race.book" >/dev/null || races=$((races + 1))
done
check "concurrent packs to one output both succeed with a whole book" test $races -eq 0

# extract and unpack never follow a link planted in the destination.
mkdir -p "$work/dest/CHAPTER1" "$work/outside"
ln -s "$work/victim" "$work/dest/INDEX.HTM"
check "extract refuses a link at a file's name" bash -c "! '$tool' extract '$book' '$work/dest' 2>/dev/null"
check "the link's target is untouched" test "$(cat "$work/victim")" = keep
rm -r "$work/dest"; mkdir -p "$work/dest"; ln -s "$work/outside" "$work/dest/CHAPTER1"
check "extract refuses a linked folder level" bash -c "! '$tool' extract '$book' '$work/dest' 2>/dev/null"
check "nothing was written through the folder link" test -z "$(ls -A "$work/outside")"
mkdir -p "$work/unp"; ln -s "$work/outside" "$work/unp/_book"
check "unpack refuses a linked _book folder" bash -c "! '$tool' unpack '$book' '$work/unp' 2>/dev/null"
check "nothing was written through it" test -z "$(ls -A "$work/outside")"
check "extract over its own earlier files works" bash -c \
  "'$tool' extract '$book' '$work/twice' && '$tool' extract '$book' '$work/twice'"

# Manuals' own indexes nested far past what is read: the readers skip the
# rest without recursing (50,000 levels overflowed the stack).
mkdir -p "$work/deepnav" "$work/deephelp"
printf '<title>Deep</title><p>x</p>' > "$work/deepnav/index.html"
cp "$work/deepnav/index.html" "$work/deephelp/index.html"
{ printf 'var NAVTREE = [ [ "Deep", "index.html", '; head -c 50000 /dev/zero | tr '\0' '['; } \
  > "$work/deepnav/navtreedata.js"
{ printf '<book><chapters>'; for i in $(seq 20000); do printf '<sub name="s" link="index.html">'; done; } \
  > "$work/deephelp/deep.devhelp2"
for cmd in "contents DIR --stdout" "init DIR" "pack DIR $work/deep.book --viewer $carrier"; do
  for dir in deepnav deephelp; do
    check "$cmd of a $dir index nested past its limit ends cleanly" \
      code_is 0 "$tool" ${cmd/DIR/$work/$dir}
  done
done

# Button pictures whose headers promise 16384 x 16384 pixels (a few bytes
# each): check names those the viewer will not decode.
mkdir -p "$work/hugepics/_book"
printf '<title>Pictures</title><p>x</p>' > "$work/hugepics/index.html"
for n in 1 2; do
  python3 -c "import struct,sys; sys.stdout.buffer.write(b'BM' + bytes(12) + struct.pack('<Iii', 40, 16384, 16384) + bytes(28))" \
    > "$work/hugepics/_book/b$n.bmp"
done
"$tool" init "$work/hugepics" >/dev/null 2>&1
check "check warns of pictures beyond the viewer's total" bash -c \
  "'$tool' check '$work/hugepics' 2>&1 | grep -q 'b1.bmp: warning: its 268435456 pixels'"

# A contents stream that is a sound entry but a damaged stream: verify finds
# what toc finds.
mkdir -p "$work/badtoc/_book/extra"
printf '<title>Contents</title><p>x</p>' > "$work/badtoc/index.html"
printf '\005\000\000\000' > "$work/badtoc/_book/extra/XTOC.ORVC"  # five roots, none follows
"$tool" init "$work/badtoc" >/dev/null 2>&1
"$tool" pack "$work/badtoc" "$work/badtoc.book" --viewer "$carrier" --force >/dev/null 2>&1
check "toc calls the damaged contents stream damaged (exit 2)" code_is 2 "$tool" toc "$work/badtoc.book"
check "verify reports it too (exit 1)" bash -c \
  "out=\$('$tool' verify '$work/badtoc.book' 2>/dev/null); [ \$? -eq 1 ] && grep -q '^XTOC.ORVC: the contents end early' <<<\"\$out\""
