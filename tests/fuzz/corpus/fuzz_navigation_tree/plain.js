var NAVTREE =
[
  [ "My Project", "index.html", [
    [ "Main Page", "index.html", [
      [ "Section", "index.html#sec", null ]
    ] ],
    [ "Files", "files.html", "files_dup" ],
    [ "Classes", "annotated.html", [
      [ "A \"quoted\" &amp; one", 'a.html', null ]
    ] ]
  ] ]
];
