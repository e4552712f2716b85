// Every call but the review group, which loads with the pages that use it (see review.ts).
export * from './account'
export * from './meetings'
export * from './tasks'
