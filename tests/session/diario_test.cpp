// The station journal's tests come with its store.
