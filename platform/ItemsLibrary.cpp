// The framework library as a whole: what happens when it is loaded.
