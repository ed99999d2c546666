// JavaScript the game links with. SDL's browser audio calls two helpers of Emscripten's from
// its own JavaScript, and our EM_JS blocks a third; nothing else would pull them in.
mergeInto(LibraryManager.library, {
  zd_web_link_helpers__deps: ["$autoResumeAudioContext", "$dynCall", "$stringToNewUTF8"],
  zd_web_link_helpers: function () {},
});
